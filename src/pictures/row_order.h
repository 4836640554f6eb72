#pragma once

#include <QString>

namespace karvista::store {
class RecordSet;
}

namespace karvista::pictures {

// The order of rows that share one ordering value (the further pictures and documents of a
// record share its `MID`; the users of the protected page have no ordering field at all):
// a row moves by exchanging its contents with its neighbour's.

// Fewer than two rows: neither way; the first row cannot go up, the last not down.
bool CanMoveRowUp(const store::RecordSet& set);
bool CanMoveRowDown(const store::RecordSet& set);

// The current row changes places with its neighbour (delta -1: up, +1: down). Every field but
// `MID` and `ID` is exchanged in one transaction, a `dirty` flag is set on both, and the moved row
// stays current. False when there is no neighbour that way; `gone` is the message of the error
// thrown when a row vanished meanwhile.
bool MoveRow(store::RecordSet& set, int delta, const QString& gone);

}  // namespace karvista::pictures
