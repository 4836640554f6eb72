#include "documents/expose_sheet.h"

#include <QFontMetricsF>
#include <QTextDocument>
#include <cmath>

#include "imaging/image.h"
#include "imaging/image_format.h"
#include "richtext/text_document_bridge.h"
#include "store/record_set.h"
#include "store/site_data_module.h"
#include "store/site_fields.h"

namespace karvista::documents {
namespace {

namespace f = store::fields;

QString Text(const store::RecordSet& r, const QString& field) {
  return r.HasField(field) ? r.AsString(field) : QString();
}

bool Empty(const QString& text) { return text.trimmed().isEmpty(); }

// A label in its column: a smaller font where the sheet's font would run into the value.
QFont FittingFont(qreal pixel_height, bool bold, const QString& text, qreal width) {
  QFont font = SheetFont(pixel_height, bold);
  const qreal needed = QFontMetricsF(font, MeasureDevice()).horizontalAdvance(text);
  if (needed <= width) return font;
  return SheetFont(std::floor(pixel_height * width / needed), bold);
}

SheetElement TextElement(const QString& name, const QRectF& rect, const QFont& font,
                         const QString& text, int flags = Qt::AlignLeft | Qt::AlignTop) {
  SheetElement e;
  e.kind = SheetElement::Kind::kText;
  e.name = name;
  e.rect = rect;
  e.font = font;
  e.text = text;
  e.flags = flags;
  return e;
}

SheetElement RichElement(const QString& name, const QRectF& rect, const QFont& font,
                         const QString& stored_text) {
  SheetElement e;
  e.kind = SheetElement::Kind::kRichText;
  e.name = name;
  e.rect = rect;
  e.grows = true;
  e.rich = std::make_shared<QTextDocument>();
  e.rich->setDefaultFont(font);
  richtext::LoadStoredText(stored_text, e.rich.get());
  e.text = e.rich->toPlainText();
  return e;
}

SheetElement ImageElement(const QString& name, const QRectF& rect, const QImage& image) {
  SheetElement e;
  e.kind = SheetElement::Kind::kImage;
  e.name = name;
  e.rect = rect;
  e.image = image;
  return e;
}

QImage Decode(const QByteArray& bytes) {
  if (bytes.isEmpty()) return {};
  QImage image;
  image.loadFromData(bytes);
  return image;
}

qreal TextWidth(const QFont& font, const QString& text) {
  return QFontMetricsF(font, MeasureDevice()).horizontalAdvance(text);
}

// The header band: the dealer's name at the left, the logo scaled into the band at the top
// right; a logo taller than the band makes the band as tall as the logo. Where the two do
// not fit side by side, both give way in proportion (the name down to 24 units, then
// wrapping within three quarters of the width), so the name never runs under the logo.
void AddHeader(Sheet& sheet, const DealerValues& dealer, bool with_logo) {
  constexpr qreal kNameHeight = 48, kSmallestName = 24, kGap = 16;
  const qreal width = sheet.printable_width();
  SheetBand& header = sheet.AddBand(QStringLiteral("Kopf"), 108);
  const QString name = dealer.Name();
  const QImage logo = with_logo ? Decode(dealer.logo) : QImage();
  QSizeF logo_size = logo.isNull() ? QSizeF() : FitToWidth(logo.size(), width);
  qreal name_height = kNameHeight;
  qreal name_box = width;
  if (!logo.isNull()) {
    const qreal natural = TextWidth(SheetFont(kNameHeight, true), name);
    if (natural + kGap + logo_size.width() > width) {
      const qreal share = (width - kGap) / (natural + logo_size.width());
      name_height = std::max(kSmallestName, std::floor(kNameHeight * share));
    }
    name_box = std::min(TextWidth(SheetFont(name_height, true), name) + 1, width * 0.75);
    logo_size = FitToWidth(logo_size, width - name_box - kGap);
    SheetElement& image = header.Add(ImageElement(
        QStringLiteral("Logo"),
        QRectF(width - logo_size.width(), 0, logo_size.width(), logo_size.height()), logo));
    image.flags = Qt::AlignRight | Qt::AlignTop;
    image.scales = true;
    if (logo_size.height() > header.height) header.height = logo_size.height();
  }
  SheetElement& text = header.Add(TextElement(QStringLiteral("Firma"), QRectF(0, 0, name_box, 108),
                                              SheetFont(name_height, true), name,
                                              Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap));
  text.grows = true;
  text.clip = true;
  // A logo taller than the name may give up height when the sheet would spill otherwise.
  const qreal name_needed =
      QFontMetricsF(text.font, MeasureDevice())
          .boundingRect(QRectF(0, 0, name_box, 1e6), Qt::AlignLeft | Qt::TextWordWrap, name)
          .height();
  header.shrink_rank = 2;
  header.min_height = std::max<qreal>(std::ceil(name_needed) + 8, 60);
}

void AddContactLines(SheetBand& band, qreal top, qreal width, const DealerValues& dealer) {
  band.Add(TextElement(QStringLiteral("KontaktFirma"), QRectF(0, top, width, 22),
                       SheetFont(16, true), dealer.Name()));
  const QStringList lines = {dealer.AddressLine(), dealer.PhoneLine(), dealer.MailLine(),
                             dealer.UrlLine()};
  const QStringList names = {QStringLiteral("Adresse"), QStringLiteral("Telefon"),
                             QStringLiteral("Mail"), QStringLiteral("Url")};
  for (int i = 0; i < lines.size(); ++i)
    band.Add(
        TextElement(names[i], QRectF(0, top + 24 + i * 20, width, 20), SheetFont(14), lines[i]));
}

}  // namespace

VehicleValues ReadVehicleValues(const store::RecordSet& r) {
  VehicleValues v;
  v.hersteller = Text(r, f::kHersteller);
  v.bezeichnung = Text(r, f::kBezeichnung);
  v.km = Text(r, f::kKm);
  v.erst = Text(r, f::kErst);
  v.kw = Text(r, f::kKw);
  v.ccm = Text(r, f::kCcm);
  v.farbe = Text(r, f::kFarbe);
  v.hu = Text(r, f::kHu);
  v.au = Text(r, f::kAu);
  v.co2 = Text(r, f::kCo2);
  v.verbrauch = Text(r, f::kVerbrauch);
  v.preis[0] = Text(r, f::kPreis);
  v.preis[1] = Text(r, f::kPreis2);
  v.preis[2] = Text(r, f::kPreis3);
  v.preis_bez[0] = Text(r, f::kPreis1Bez);
  v.preis_bez[1] = Text(r, f::kPreis2Bez);
  v.preis_bez[2] = Text(r, f::kPreis3Bez);
  v.bez = Text(r, f::kBez);
  v.preiszusatz = Text(r, f::kPreiszusatz);
  v.beschreibung = Text(r, f::kBeschreibung);
  if (r.HasField(f::kBild)) v.picture = r.AsBytes(f::kBild);
  return v;
}

FreePageValues ReadFreePageValues(const store::RecordSet& r) {
  FreePageValues v;
  v.titel = Text(r, f::kTitel);
  v.text = Text(r, f::kText);
  v.footer = Text(r, QStringLiteral("Footer"));
  v.hoehe = r.HasField(f::kHoehe) ? int(r.AsInteger(f::kHoehe)) : 0;
  if (r.HasField(f::kBild)) v.picture = r.AsBytes(f::kBild);
  return v;
}

DealerValues ReadDealerValues(store::SiteDataModule& data) {
  DealerValues d;
  store::RecordSet& general = data.Table(QStringLiteral("allgemein"));
  if (!general.IsEmpty()) {
    general.First();
    d.n1l = Text(general, QStringLiteral("N1L"));
    d.n1r = Text(general, QStringLiteral("N1R"));
    d.n2 = Text(general, QStringLiteral("N2"));
    d.n3 = Text(general, QStringLiteral("N3"));
    d.t1 = Text(general, QStringLiteral("T1"));
    d.t2 = Text(general, QStringLiteral("T2"));
    d.t3 = Text(general, QStringLiteral("T3"));
  }
  store::RecordSet& contact = data.Table(QStringLiteral("kontakt"));
  if (!contact.IsEmpty()) {
    contact.First();
    d.email = Text(contact, QStringLiteral("Email"));
  }
  store::RecordSet& layout = data.Table(QStringLiteral("lay"));
  if (!layout.IsEmpty()) {
    layout.First();
    if (layout.HasField(f::kBild)) d.logo = layout.AsBytes(f::kBild);
  }
  d.site_url = data.CurrentSiteUrl();
  return d;
}

QImage ExposePhoto(const QByteArray& bytes) {
  if (bytes.isEmpty()) return {};
  try {
    const imaging::Image picture = imaging::Image::Decode(bytes);
    if (picture.IsNull() || picture.width() <= 0) return {};
    const int height = std::max(1, int(std::lround(400.0 * picture.height() / picture.width())));
    const QByteArray jpeg = picture.ToTrueColour()
                                .Resample(400, height, imaging::ResampleFilter::kLanczos3)
                                .Encode(imaging::ImageFormat::kJpeg);
    return QImage::fromData(jpeg, "JPEG");
  } catch (const std::exception&) {
    // A damaged picture prints no photo, like an empty one.
    return {};
  }
}

QImage FreePagePicture(const QByteArray& bytes) {
  QImage image = Decode(bytes);
  if (image.isNull() || image.height() <= 500) return image;
  const int width = std::max(1, int(std::lround(image.width() * 500.0 / image.height())));
  return image.scaled(width, 500, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QSizeF FitToWidth(const QSizeF& size, qreal width) {
  if (size.width() <= width || size.width() <= 0) return size;
  return QSizeF(width, size.height() * width / size.width());
}

std::unique_ptr<Sheet> BuildVehicleSheet(ExposeGroup group, const VehicleValues& v,
                                         const DealerValues& dealer,
                                         const ExposeOptions& options_in) {
  ExposeOptions options = options_in;
  ApplyExposeRules(options);
  const bool landscape = options.landscape;
  auto sheet = std::make_unique<Sheet>(kExposeTitle, landscape);
  const qreal width = sheet->printable_width();

  AddHeader(*sheet, dealer, options.logo);

  SheetBand& title = sheet->AddBand(QStringLiteral("Titel"), 68);
  SheetElement& title_text = title.Add(
      TextElement(QStringLiteral("Titel"), QRectF(0, 8, width, 60), SheetFont(32, true, true),
                  v.hersteller + QLatin1Char(' ') + v.bezeichnung,
                  Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap));
  title_text.grows = true;

  // The data band: labels and values, the inspection lines at row 144, the photo at 344.
  SheetBand& data = sheet->AddBand(QStringLiteral("Daten"), 161);
  const bool mileage_group = group == ExposeGroup::kGeb || group == ExposeGroup::kJahr ||
                             group == ExposeGroup::kNz || group == ExposeGroup::kUf;
  struct Row {
    QString label, name, value;
    bool shown;
  };
  const std::vector<Row> rows = {
      {QStringLiteral("Kilometer"), QStringLiteral("KM"), v.km + QStringLiteral(" km"),
       mileage_group && !Empty(v.km)},
      {QStringLiteral("Erstzulassung"), QStringLiteral("Erst"), v.erst,
       mileage_group && !Empty(v.erst)},
      {QStringLiteral("kW (PS)"), QStringLiteral("KW"), ExposePowerText(v.kw), !Empty(v.kw)},
      {QStringLiteral("Hubraum"), QStringLiteral("ccm"), v.ccm, !Empty(v.ccm)},
      {QStringLiteral("Farbe"), QStringLiteral("Farbe"), v.farbe, !Empty(v.farbe)},
  };
  const qreal value_width = (landscape ? width : 344.0) - 144 - 4;
  for (size_t i = 0; i < rows.size(); ++i) {
    const qreal y = 8 + qreal(i) * 24;
    SheetElement& label =
        data.Add(TextElement(QStringLiteral("Label") + rows[i].name, QRectF(24, y, 118, 22),
                             FittingFont(16, true, rows[i].label, 116), rows[i].label));
    SheetElement& value =
        data.Add(TextElement(QStringLiteral("Wert") + rows[i].name, QRectF(144, y, value_width, 22),
                             SheetFont(16, true), rows[i].value));
    label.visible = value.visible = rows[i].shown;
  }
  const std::vector<ExposeLine> lines = InspectionLines(group, v);
  QStringList labels, values;
  for (const ExposeLine& l : lines) {
    labels << l.label;
    values << l.value;
  }
  const qreal lines_height = std::max<qreal>(22, 22.0 * qreal(lines.size()));
  // Landscape has no photo: the inspection lines stand beside the rows there, so the sheet
  // stays on one page.
  const QPointF lines_at = landscape ? QPointF(520, 8) : QPointF(24, 144);
  data.Add(TextElement(QStringLiteral("Pruefungen"),
                       QRectF(lines_at.x(), lines_at.y(), 118, lines_height), SheetFont(16, true),
                       labels.join(QStringLiteral("\r\n"))));
  data.Add(TextElement(QStringLiteral("PruefungenWerte"),
                       QRectF(lines_at.x() + 120, lines_at.y(), value_width, lines_height),
                       SheetFont(16, true), values.join(QStringLiteral("\r\n"))));
  const qreal rows_bottom = std::max<qreal>(8 + 5 * 24, lines_at.y() + lines_height) + 4;
  if (!landscape) {
    const QImage photo = options.photo ? ExposePhoto(v.picture) : QImage();
    if (!photo.isNull()) {
      const QSizeF size = FitToWidth(photo.size(), width - 344);
      SheetElement& image = data.Add(
          ImageElement(QStringLiteral("Foto"), QRectF(344, 8, size.width(), size.height()), photo));
      data.height = std::max(size.height() + 35, rows_bottom);
      // The photo shrinks to keep a long description on the page, down to half its height.
      image.scales = true;
      image.keep_below = data.height - image.rect.bottom();
      data.shrink_rank = 3;
      data.min_height = std::max(rows_bottom, 35 + std::ceil(size.height() / 2));
    } else {
      data.height = std::max<qreal>(170, rows_bottom);
      data.shrink_rank = 1;
      data.min_height = rows_bottom;
    }
  } else {
    // Room below the rows that nothing uses is the first to go.
    data.height = std::max<qreal>(161, rows_bottom);
    data.shrink_rank = 1;
    data.min_height = rows_bottom;
  }

  SheetBand& equipment = sheet->AddBand(QStringLiteral("Ausstattung"), 0);
  SheetElement description =
      RichElement(QStringLiteral("Beschreibung"), QRectF(24, 48, width - 24, 24),
                  SheetFont(16, true), v.beschreibung);
  if (!Empty(description.text)) {
    equipment.height = 76;
    equipment.Add(TextElement(QStringLiteral("AusstattungLabel"), QRectF(0, 4, width, 40),
                              SheetFont(32, true, true), QStringLiteral("Ausstattung:")));
    equipment.Add(std::move(description));
  }

  const std::vector<int> slots = PriceSlots(options, v);
  const bool large = options.large_price && !landscape;
  SheetBand& prices = sheet->AddBand(QStringLiteral("Preise"), large ? 78 : 42);
  SheetBand& captions = sheet->AddBand(QStringLiteral("Preiszusatz"), 100);
  const qreal lefts_portrait[3] = {24, 264, 508};
  const qreal lefts_landscape[3] = {24, 436, 832};
  const qreal* lefts = landscape ? lefts_landscape : lefts_portrait;
  for (int s = 0; s < 3; ++s) {
    const qreal left = lefts[s];
    const qreal slot_width = large ? width - left : (s < 2 ? lefts[s + 1] - left : width - left);
    const int price = slots[size_t(s)];
    const QString n = QString::number(s + 1);
    const QString text = price < 0 ? QString() : ExposePriceText(v.preis[price]);
    // 60 points are 80 units at 96 to the inch.
    prices.Add(TextElement(QStringLiteral("Preis") + n, QRectF(left, 0, slot_width, prices.height),
                           large ? SheetFont(80, true, true) : SheetFont(32, true, true), text,
                           Qt::AlignLeft | Qt::AlignVCenter));
    captions.Add(TextElement(QStringLiteral("PreisBez") + n, QRectF(left, 0, slot_width - 8, 17),
                             SheetFont(13), price < 0 ? QString() : v.preis_bez[price]));
    captions.Add(TextElement(QStringLiteral("PreisMwst") + n, QRectF(left, 17, slot_width - 8, 17),
                             SheetFont(13), price < 0 ? QString() : v.bez));
  }
  captions.height = 56;  // grows with the remark
  captions.Add(RichElement(QStringLiteral("Preiszusatz"), QRectF(24, 40, width - 24, 16),
                           SheetFont(13), v.preiszusatz));

  SheetBand& notice = sheet->AddBand(QStringLiteral("Verbrauchshinweis"), 56);
  SheetElement& notice_text = notice.Add(
      TextElement(QStringLiteral("Verbrauchshinweis"), QRectF(0, 4, width, 48), SheetFont(11),
                  ConsumptionNotice().join(QLatin1Char('\n')), Qt::AlignLeft | Qt::TextWordWrap));
  notice_text.grows = true;
  SheetBand& contact = sheet->AddBand(QStringLiteral("Kontakt"), 126);
  AddContactLines(contact, 0, width, dealer);
  return sheet;
}

std::unique_ptr<Sheet> BuildFreePageSheet(const FreePageValues& page, const DealerValues& dealer,
                                          const FreeExposeOptions& options_in) {
  FreeExposeOptions options = options_in;
  ApplyFreeExposeRules(options);
  auto sheet = std::make_unique<Sheet>(kExposeTitle, options.landscape);
  const qreal width = sheet->printable_width();
  AddHeader(*sheet, dealer, options.logo);

  SheetBand& title = sheet->AddBand(QStringLiteral("Titel"), 68);
  title
      .Add(TextElement(QStringLiteral("Titel"), QRectF(0, 8, width, 60), SheetFont(32, true),
                       page.titel, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap))
      .grows = true;

  SheetBand& picture = sheet->AddBand(QStringLiteral("Bild"), 0);
  if (!options.landscape && options.photo) {
    const QImage image = FreePagePicture(page.picture);
    if (!image.isNull()) {
      const QSizeF size = FitToWidth(image.size(), width);
      picture
          .Add(ImageElement(QStringLiteral("Bild"), QRectF(0, 0, size.width(), size.height()),
                            image))
          .scales = true;
      picture.height = size.height();
      // Gives up to half its height to keep a long text on the page.
      picture.shrink_rank = 3;
      picture.min_height = std::ceil(size.height() / 2);
    }
  }

  SheetBand& text = sheet->AddBand(QStringLiteral("Text"), 16);
  text.Add(RichElement(QStringLiteral("Text"), QRectF(0, 8, width, 8), SheetFont(16), page.text));

  SheetBand& footer = sheet->AddBand(QStringLiteral("Footer"), 48);
  footer
      .Add(TextElement(QStringLiteral("Footer"), QRectF(0, 8, width, 40), SheetFont(29),
                       page.footer, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap))
      .grows = true;

  SheetBand& contact = sheet->AddBand(QStringLiteral("Kontakt"), 140);
  AddContactLines(contact, 12, width, dealer);
  return sheet;
}

}  // namespace karvista::documents
