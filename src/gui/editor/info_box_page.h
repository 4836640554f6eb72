#pragma once

#include <QPointer>

#include "gui/editor/page_widgets.h"

namespace karvista::gui {

// "InfoBoxen": the left and the right teaser column, each a record list, and the switches
// of the automatic boxes.
class InfoBoxPage : public EditorPageWidget {
  Q_OBJECT
 public:
  InfoBoxPage(FormBuilder& builder, QWidget* parent = nullptr);
  DBCheckBox* automatic_box() const { return automatic_; }
  // While the window is being filled the automatic rule is not checked.
  void SetFilling(bool filling) { filling_ = filling; }

 private:
  void OnAutomaticToggled(bool checked);

  SourceProvider& sources_;
  DBCheckBox* automatic_ = nullptr;
  bool filling_ = false;
};

}  // namespace karvista::gui
