#include "richtext/rtf_writer.h"

#include <gtest/gtest.h>

#include <QImage>

#include "richtext/rtf_reader.h"
#include "test_util.h"

namespace karvista::richtext {
namespace {

using testing::Fixture;
using testing::SampleDocument;

TEST(RtfWriterTest, RoundTripKeepsEverything) {
  const Document doc = SampleDocument();
  const QString rtf = WriteRtf(doc);
  // Seven-bit text: safe in any memo field and any code page.
  for (QChar c : rtf) ASSERT_LT(c.unicode(), 128);
  EXPECT_EQ(ReadRtf(rtf), doc);
  // Writing what was read gives the same text again.
  EXPECT_EQ(WriteRtf(ReadRtf(rtf)), rtf);
}

TEST(RtfWriterTest, MatchesCommittedOutput) {
  // karvista_writer.rtf is what this writer produces for the sample text; LibreOffice was
  // checked against it (tests/fixtures/richtext/check_with_libreoffice.sh). A change of the
  // writer shows here first.
  const QString fixture = Fixture(QStringLiteral("karvista_writer.rtf"));
  ASSERT_FALSE(fixture.isEmpty());
  EXPECT_EQ(ReadRtf(fixture), SampleDocument());
  EXPECT_EQ(WriteRtf(SampleDocument()), fixture);
}

TEST(RtfWriterTest, SavesTheStyleSheet) {
  const QString rtf = WriteRtf(SampleDocument());
  EXPECT_TRUE(rtf.contains(QStringLiteral("{\\stylesheet{\\s1\\qc\\fs32\\b \\'dcberschrift;}}")));
  EXPECT_TRUE(rtf.contains(QStringLiteral("\\pard\\plain\\s1\\qc ")));
}

TEST(RtfWriterTest, StoresPicturesAsJpeg) {
  Document doc;
  Picture png;
  png.kind = Picture::Kind::kPng;
  png.data = testing::SmallPicture("PNG", qRgb(255, 0, 0));
  doc.AddParagraph().runs << richtext::Run{QString(), CharFormat{}, png};
  const QString rtf = WriteRtf(doc);
  EXPECT_TRUE(rtf.contains(QStringLiteral("\\jpegblip")));
  EXPECT_FALSE(rtf.contains(QStringLiteral("\\pngblip")));
  const Document back = ReadRtf(rtf);
  const Picture& jpeg = *back.blocks.at(0).paragraph->runs.at(0).picture;
  EXPECT_EQ(jpeg.kind, Picture::Kind::kJpeg);
  const QImage image = QImage::fromData(jpeg.data, "JPG");
  ASSERT_EQ(image.size(), QSize(4, 3));
  EXPECT_GT(qRed(image.pixel(1, 1)), 200);

  // Bytes that are no picture are kept as they came rather than lost.
  doc.blocks[0].paragraph->runs[0].picture->data = QByteArray("\x89PNG broken", 11);
  EXPECT_TRUE(WriteRtf(doc).contains(QStringLiteral("\\pngblip")));
}

TEST(RtfWriterTest, ReadsWordProcessorFilesBackAfterSaving) {
  for (const char* name : {"handmade_lo_style.rtf", "handmade_word_style.rtf"}) {
    SCOPED_TRACE(name);
    const Document doc = ReadRtf(Fixture(QString::fromLatin1(name)));
    Document back = ReadRtf(WriteRtf(doc));
    // PNG pictures come back as JPEG; everything else stays.
    for (Block& block : back.blocks) {
      if (!block.paragraph) continue;
      for (richtext::Run& run : block.paragraph->runs) {
        if (run.picture) run.picture.reset();
      }
    }
    Document expected = doc;
    for (Block& block : expected.blocks) {
      if (!block.paragraph) continue;
      for (richtext::Run& run : block.paragraph->runs) {
        if (run.picture) run.picture.reset();
      }
    }
    EXPECT_EQ(back.PlainText(), expected.PlainText());
    EXPECT_EQ(back.blocks, expected.blocks);
  }
}

}  // namespace
}  // namespace karvista::richtext
