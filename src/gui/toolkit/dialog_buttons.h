#pragma once

class QDialog;
class QDialogButtonBox;

namespace karvista::gui {

// "OK" and "Abbrechen" under a dialog, accepting and rejecting it (object names "OK" and
// "Abbrechen"); Qt's own box would say "Cancel" without translations installed.
QDialogButtonBox* OkCancelButtons(QDialog* dialog);

}  // namespace karvista::gui
