#include "richtext/text_document_bridge.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "richtext/rtf_reader.h"
#include "richtext/rtf_writer.h"
#include "test_util.h"

namespace karvista::richtext {
namespace {

TEST(TextDocumentBridgeTest, EverythingTheEditorSetsSurvivesLoadAndSave) {
  const Document doc = testing::SampleDocument();
  QTextDocument editor;
  ToTextDocument(doc, &editor);
  EXPECT_EQ(FromTextDocument(editor), doc);
  // Through the stored RTF, as the editor loads and saves a field.
  QTextDocument again;
  LoadStoredText(SaveStoredText(editor), &again);
  EXPECT_EQ(FromTextDocument(again), doc);
  EXPECT_EQ(again.toPlainText(), editor.toPlainText());
}

TEST(TextDocumentBridgeTest, LibreOfficeDocumentsSurviveTheEditor) {
  // RTF made by LibreOffice Writer (tests/fixtures/richtext/README.md): opened in the
  // editor and saved again, every format stays; PNG pictures are saved as JPEG.
  for (const char* name : {"lo_formats.rtf", "lo_table_pictures.rtf"}) {
    SCOPED_TRACE(name);
    const Document doc = ReadRtf(testing::Fixture(QString::fromLatin1(name)));
    QTextDocument editor;
    ToTextDocument(doc, &editor);
    EXPECT_EQ(FromTextDocument(editor), doc);
    const Document saved = ReadRtf(SaveStoredText(editor));
    ASSERT_EQ(saved.blocks.size(), doc.blocks.size());
    for (int b = 0; b < doc.blocks.size(); ++b) {
      SCOPED_TRACE(b);
      if (doc.blocks.at(b).table) {
        EXPECT_EQ(saved.blocks.at(b), doc.blocks.at(b));
        continue;
      }
      const Paragraph& before = *doc.blocks.at(b).paragraph;
      const Paragraph& after = *saved.blocks.at(b).paragraph;
      EXPECT_EQ(after.PlainText(), before.PlainText());
      ASSERT_EQ(after.runs.size(), before.runs.size());
      for (int r = 0; r < before.runs.size(); ++r) {
        EXPECT_EQ(after.runs.at(r).format, before.runs.at(r).format);
        EXPECT_EQ(bool(after.runs.at(r).picture), bool(before.runs.at(r).picture));
        if (!before.runs.at(r).picture) continue;
        EXPECT_EQ(after.runs.at(r).picture->kind, Picture::Kind::kJpeg);
        EXPECT_EQ(after.runs.at(r).picture->width_px, before.runs.at(r).picture->width_px);
        EXPECT_EQ(after.runs.at(r).picture->height_px, before.runs.at(r).picture->height_px);
      }
      EXPECT_EQ(after.alignment, before.alignment);
      EXPECT_EQ(after.left_indent, before.left_indent);
      EXPECT_EQ(after.right_indent, before.right_indent);
      EXPECT_EQ(after.first_indent, before.first_indent);
    }
  }
}

TEST(TextDocumentBridgeTest, ChangesMadeWithQtFormatsAreSaved) {
  QTextDocument editor;
  LoadStoredText(QStringLiteral("eins zwei"), &editor);
  QTextCursor cursor(&editor);
  cursor.setPosition(0);
  cursor.setPosition(4, QTextCursor::KeepAnchor);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  bold.setFontPointSize(14);
  bold.setForeground(QColor(0, 0, 255));
  bold.setBackground(QColor(255, 255, 0));
  cursor.mergeCharFormat(bold);
  cursor.setPosition(5);
  cursor.setPosition(9, QTextCursor::KeepAnchor);
  QTextCharFormat sup;
  sup.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  sup.setFontStrikeOut(true);
  cursor.mergeCharFormat(sup);
  cursor.movePosition(QTextCursor::End);
  cursor.insertTable(1, 2);

  const Document doc = ReadRtf(SaveStoredText(editor));
  ASSERT_EQ(doc.blocks.size(), 2);
  const Paragraph& p = *doc.blocks.at(0).paragraph;
  ASSERT_EQ(p.runs.size(), 3);
  EXPECT_TRUE(p.runs.at(0).format.bold);
  EXPECT_EQ(p.runs.at(0).format.half_points, 28);
  EXPECT_EQ(p.runs.at(0).format.color, qRgb(0, 0, 255));
  EXPECT_EQ(p.runs.at(0).format.highlight, qRgb(255, 255, 0));
  EXPECT_EQ(p.runs.at(2).format.vertical, VerticalPosition::kSuperscript);
  EXPECT_TRUE(p.runs.at(2).format.strike);
  ASSERT_TRUE(doc.blocks.at(1).table);
  EXPECT_EQ(doc.blocks.at(1).table->rows.at(0).cells.size(), 2);
}

TEST(TextDocumentBridgeTest, ProtectedMarkersStayOneItem) {
  QTextDocument editor;
  LoadStoredText(QStringLiteral("Text "), &editor);
  QTextCursor cursor(&editor);
  cursor.movePosition(QTextCursor::End);
  InsertProtectedMarker(cursor, QStringLiteral("{{Mail,a@b.de}}"));
  InsertProtectedMarker(cursor, QStringLiteral("{{Link,c.de,C}}"));
  cursor.insertText(QStringLiteral(" weiter"));

  // Two markers side by side are two items; the text typed after them is not protected.
  const auto first = ProtectedItemAt(editor, 7);
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, std::make_pair(5, 20));
  const auto second = ProtectedItemAt(editor, 20);
  ASSERT_TRUE(second);
  EXPECT_EQ(*second, std::make_pair(20, 35));
  EXPECT_FALSE(ProtectedItemAt(editor, 36));
  EXPECT_FALSE(ProtectedItemAt(editor, 1));

  // Saved and loaded again, they are still two grey protected items.
  const QString stored = SaveStoredText(editor);
  const Document doc = ReadRtf(stored);
  const Paragraph& p = *doc.blocks.at(0).paragraph;
  ASSERT_EQ(p.runs.size(), 4);
  EXPECT_TRUE(p.runs.at(1).format.protect);
  EXPECT_EQ(p.runs.at(1).format.color, qRgb(128, 128, 128));
  EXPECT_EQ(p.runs.at(2).text, QStringLiteral("{{Link,c.de,C}}"));
  EXPECT_FALSE(p.runs.at(3).format.protect);
  QTextDocument again;
  LoadStoredText(stored, &again);
  EXPECT_EQ(*ProtectedItemAt(again, 20), std::make_pair(20, 35));
}

TEST(TextDocumentBridgeTest, SmallerAndLargerStepEachPiece) {
  EXPECT_EQ(NextFontSize(10, true), 11);
  EXPECT_EQ(NextFontSize(12, true), 14);
  EXPECT_EQ(NextFontSize(13, true), 14);
  EXPECT_EQ(NextFontSize(72, true), 72);
  EXPECT_EQ(NextFontSize(14, false), 12);
  EXPECT_EQ(NextFontSize(8, false), 8);

  QTextDocument editor;
  LoadStoredText(QStringLiteral("{\\rtf1 {\\fs20 klein}{\\fs48 gross}}"), &editor);
  QTextCursor cursor(&editor);
  cursor.setPosition(0);
  cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  ChangeFontSize(cursor, true);
  Document doc = FromTextDocument(editor);
  const Paragraph& p = *doc.blocks.at(0).paragraph;
  ASSERT_EQ(p.runs.size(), 2);
  EXPECT_EQ(p.runs.at(0).format.half_points, 22);
  EXPECT_EQ(p.runs.at(1).format.half_points, 52);
  ChangeFontSize(cursor, false);
  ChangeFontSize(cursor, false);
  doc = FromTextDocument(editor);
  EXPECT_EQ(doc.blocks.at(0).paragraph->runs.at(0).format.half_points, 18);
  EXPECT_EQ(doc.blocks.at(0).paragraph->runs.at(1).format.half_points, 44);
}

TEST(TextDocumentBridgeTest, EmptyEditorIsEmptyText) {
  QTextDocument editor;
  LoadStoredText(QString(), &editor);
  EXPECT_TRUE(FromTextDocument(editor).blocks.isEmpty());
  EXPECT_TRUE(ReadRtf(SaveStoredText(editor)).blocks.isEmpty());
}

}  // namespace
}  // namespace karvista::richtext
