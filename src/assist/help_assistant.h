#pragma once

#include <QList>
#include <QSize>
#include <QString>

namespace karvista::assist {

// The topics of the step-by-step help assistant.
enum class HelpTopicId {
  kAdministratorRights = 0,  // shown at start-up when rights are missing (the default)
  kGoogleMaps = 1,           // opened from the directions page
};

struct HelpStep {
  QString title;         // "Schritt " + n
  QString text;          // the instruction
  QString picture_file;  // prefix + n + ".jpg"
};

struct HelpTopic {
  QString caption;         // window caption
  QString picture_prefix;  // "QVAdmin", "QMXGoogle"
  QSize window_size;       // an invalid size: the window's own size
  QList<HelpStep> steps;
};

// The content of a topic; an unknown number gives the default topic 0.
HelpTopic HelpAssistantTopic(int topic);
HelpTopic HelpAssistantTopic(HelpTopicId topic);

// The folder with the guide pictures (share/help of the installation).
QString HelpPictureDirectory();

// Where the assistant stands: "Weiter" adds one, "Zurück" subtracts one; the step never leaves
// the topic's range.
class HelpAssistantNavigation {
 public:
  explicit HelpAssistantNavigation(HelpTopic topic);

  const HelpTopic& topic() const { return topic_; }
  int step() const { return step_; }  // 1-based
  int step_count() const { return static_cast<int>(topic_.steps.size()); }
  const HelpStep& current() const { return topic_.steps.at(step_ - 1); }
  QString current_picture_path() const;

  bool can_go_back() const { return step_ > 1; }
  bool can_go_forward() const { return step_ < step_count(); }
  // The buttons carry +1 ("Weiter") and -1 ("Zurück").
  void Move(int delta);

 private:
  HelpTopic topic_;
  int step_ = 1;
};

}  // namespace karvista::assist
