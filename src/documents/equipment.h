#pragma once

#include <QString>
#include <QStringList>

class QTextDocument;

namespace karvista::documents {

// The captions of the equipment assistant's 66 boxes, in the order they are offered.
const QStringList& EquipmentCaptions();

// The captions the description already holds as items of its own (an item is what stands
// between commas or on a line of its own), so the assistant opens with those boxes ticked.
QStringList EquipmentInText(const QString& plain_text);

// The assistant's "OK": the items of boxes that were ticked when it opened and are unticked
// now leave the text; the newly ticked ones are added after it, alphabetically, joined by
// ", ". The dealer's own text and its formatting stay. Returns false, leaving the document
// as it was, when the ticks did not change.
bool ApplyEquipment(QTextDocument& description, const QStringList& ticked_at_start,
                    const QStringList& ticked_now);

// The text the boxes give on their own: sorted, joined by ", " ("ABS, Diesel, Tempomat").
QString EquipmentText(QStringList captions);

}  // namespace karvista::documents
