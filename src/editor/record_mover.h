#pragma once

#include <QString>
#include <QStringList>

namespace karvista::store {
class Connection;
class RecordSet;
}  // namespace karvista::store

namespace karvista::editor {

enum class MoveDirection { kUp, kDown };

// The three statements that exchange the detail rows of the master records a and b
// through the temporary `MID` 0, marking the moved rows dirty.
QStringList ReassignPicturesStatements(const QString& detail_table, qint64 a, qint64 b);

// ReassignPictures: runs those statements for every detail table on the connection.
// Joins a running transaction.
void ReassignPictures(store::Connection& connection, const QStringList& detail_tables, qint64 a,
                      qint64 b);

// "Hoch" / "Runter": exchanges the contents of the current record and its neighbour (every
// field except `ID`) and re-points both records' detail rows, all in one transaction over
// the table and its detail tables, so a failure leaves every table as it was. The moved
// content stays current. A pending edit is posted first. Returns false (nothing changed)
// when there is no neighbour in that direction.
bool MoveRecord(store::RecordSet& table, MoveDirection direction, const QStringList& detail_tables);

// Moves within a table without `ID` (the menu): true when the neighbour exists.
bool CanMove(const store::RecordSet& table, MoveDirection direction);

}  // namespace karvista::editor
