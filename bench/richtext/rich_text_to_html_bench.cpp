// Converting vehicle descriptions to HTML: a site with 1,000 vehicles converts 1,000 of
// them in every generation run.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "richtext/document.h"
#include "richtext/html_export.h"
#include "richtext/rtf_reader.h"
#include "richtext/rtf_writer.h"

namespace {

using namespace karvista::richtext;

// About 20 KB of RTF as the editor stores it: formatted equipment lists, a table of
// prices, umlauts and a few macros.
QString TwentyKilobyteDescription() {
  Document doc;
  doc.default_font = QStringLiteral("Arial");
  int n = 0;
  while (WriteRtf(doc).size() < 20 * 1024) {
    Paragraph& p = doc.AddParagraph();
    CharFormat normal;
    normal.font = QStringLiteral("Arial");
    normal.half_points = 20;
    CharFormat bold = normal;
    bold.bold = true;
    bold.color = qRgb(0xcc, 0, 0);
    p.runs << Run{QStringLiteral("Ausstattung %1: ").arg(++n), bold, std::nullopt}
           << Run{QStringLiteral("ABS, ESP, Klimaanlage, Sitzheizung, elektr. Fensterheber, "
                                 "Zentralverriegelung, Rückbank geteilt, Größe & <Preis> "),
                  normal, std::nullopt};
    if (n % 10 == 0) {
      CharFormat grey = normal;
      grey.color = qRgb(0x80, 0x80, 0x80);
      grey.protect = true;
      p.runs << Run{QStringLiteral("{{Mail,verkauf@autohaus.de,Anfrage}}"), grey, std::nullopt};
    }
    if (n % 25 == 0) {
      Table table;
      for (int r = 0; r < 3; ++r) {
        TableRow row;
        for (int c = 0; c < 2; ++c) {
          TableCell cell;
          cell.right_edge = (c + 1) * 3000;
          Paragraph cp;
          cp.runs << Run{QStringLiteral("Preis %1 €").arg(r * 1000 + c), normal, std::nullopt};
          cell.paragraphs << cp;
          row.cells << cell;
        }
        table.rows << row;
      }
      doc.blocks << Block{std::nullopt, table};
    }
  }
  return WriteRtf(doc);
}

void BM_RichTextToHtml20K(benchmark::State& state) {
  const QString rtf = TwentyKilobyteDescription();
  for (auto _ : state) {
    benchmark::DoNotOptimize(RichTextToHtml(rtf, HtmlVariant::kDesktop));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * rtf.size());
  state.counters["rtf_bytes"] = double(rtf.size());
}
BENCHMARK(BM_RichTextToHtml20K)->Unit(benchmark::kMicrosecond);

void BM_ReadRtf20K(benchmark::State& state) {
  const QString rtf = TwentyKilobyteDescription();
  for (auto _ : state) benchmark::DoNotOptimize(ReadRtf(rtf));
}
BENCHMARK(BM_ReadRtf20K)->Unit(benchmark::kMicrosecond);

// 1,000 plain-text descriptions of the stock import, about 600 bytes each.
void BM_PlainDescriptions1000(benchmark::State& state) {
  const QString text =
      QStringLiteral("ABS, ESP, Klimaanlage, Navigationssystem, Sitzheizung\r\n").repeated(11);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      benchmark::DoNotOptimize(RichTextToHtml(text, HtmlVariant::kDesktop));
    }
  }
}
BENCHMARK(BM_PlainDescriptions1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
