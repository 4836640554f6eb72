#include "gui/editor/page_editor.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDockWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextTable>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "assist/help_assistant.h"
#include "base/error.h"
#include "base/ini_file.h"
#include "editor/campaigns.h"
#include "editor/editor_rules.h"
#include "editor/record_mover.h"
#include "gui/app/command_icons.h"
#include "gui/app/help_assistant_window.h"
#include "gui/editor/campaign_page.h"
#include "gui/editor/embed_wizard_dialog.h"
#include "gui/editor/form_builder.h"
#include "gui/editor/info_box_page.h"
#include "gui/editor/layout_page.h"
#include "gui/editor/link_assistant_dialog.h"
#include "gui/editor/menu_page.h"
#include "gui/editor/page_widgets.h"
#include "gui/editor/picture_panel.h"
#include "gui/editor/vehicle_page.h"
#include "gui/pictures/password_window.h"
#include "gui/pictures/picture_commands.h"
#include "gui/toolkit/data_source.h"
#include "gui/toolkit/db_rich_edit.h"
#include "richtext/text_document_bridge.h"
#include "store/site_catalogue.h"
#include "store/site_data_module.h"

namespace karvista::gui {
namespace {

const char kPageNumberProperty[] = "pageNumber";
// "BLAU": a light-blue highlight behind the text.
const QColor kBlueHighlight(0xcc, 0xe5, 0xff);

const QString kGeometrySection = QStringLiteral("Editor");
const QString kGeometryKey = QStringLiteral("Fenster");

}  // namespace

PageEditor::PageEditor(MainWindow& window, store::SiteDataModule& data,
                       base::Interaction& interaction, QObject* parent)
    : QObject(parent),
      window_(window),
      window_alive_(&window),
      data_(data),
      interaction_(interaction),
      menu_(interaction, this) {
  setObjectName(QStringLiteral("PageEditor"));
  builder_ = std::make_unique<FormBuilder>(*this);
  filling_ = true;

  panel_ = new PicturePanel;
  dock_ = new QDockWidget(QStringLiteral("Bild und Schnellauswahl"), &window_);
  dock_->setObjectName(QStringLiteral("PicturePanelDock"));
  dock_->setFeatures(QDockWidget::NoDockWidgetFeatures);
  dock_->setTitleBarWidget(new QWidget(dock_));
  dock_->setWidget(panel_);
  window_.addDockWidget(Qt::RightDockWidgetArea, dock_);
  pictures_ = std::make_unique<PictureCommands>(*this, &window_);
  pictures_->Install(*panel_);

  BuildPages();
  BindCommands();
  LoadMenuEditor();

  window_.lifecycle().SetMenuEditorWriter([this] {
    FlushAll();
    WriteMenuEditor();
  });
  data_.SetScrollListener(
      [this](const QString& object, const store::ScrollState& state) { OnScroll(object, state); });
  connect(window_.editor_tabs(), &QTabWidget::currentChanged, this, &PageEditor::OnTabChanged);
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
  // The frame enables the record commands once the data module is set; the tab's binding
  // decides after that.
  connect(&window_, &MainWindow::FirstShown, this, [this] {
    ApplyLayout();
    Bind(current_page());
  });
  QTimer::singleShot(0, this, [this] { Bind(current_page()); });

  window_.installEventFilter(this);
  window_.editor_tabs()->installEventFilter(this);
  window_.editor_tabs()->tabBar()->installEventFilter(this);
  RestoreGeometry();
  filling_ = false;
  if (auto* info = qobject_cast<InfoBoxPage*>(page(-2))) info->SetFilling(false);
  OnTabChanged();
}

PageEditor::~PageEditor() {
  data_.SetScrollListener(nullptr);
  if (window_alive_) {
    window_.lifecycle().SetMenuEditorWriter(nullptr);
    window_.removeEventFilter(this);
    window_.editor_tabs()->removeEventFilter(this);
    window_.editor_tabs()->tabBar()->removeEventFilter(this);
  }
  // The controls go before their sources.
  for (const QPointer<EditorPageWidget>& p : pages_) delete p.data();
  pages_.clear();
  delete dock_.data();
  qDeleteAll(sources_);
}

DataSource* PageEditor::Source(const QString& table_object) {
  const QString key = table_object.toLower();
  if (DataSource* s = sources_.value(key)) return s;
  store::RecordSet* set = data_.FindTable(table_object);
  if (!set) return nullptr;
  auto* s = new DataSource(*set, interaction_);
  s->setObjectName(table_object);
  sources_.insert(key, s);
  return s;
}

MenuPage* PageEditor::menu_page() const { return qobject_cast<MenuPage*>(page(-3)); }

// ---- building ----

void PageEditor::BuildPages() {
  auto host = [this](EditorPageWidget* page) {
    QWidget* frame = window_.EditorPage(page->page_number());
    if (!frame) {
      delete page;
      return;
    }
    auto* layout = frame->layout() ? frame->layout() : new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    pages_.insert(page->page_number(), page);
  };
  FormBuilder& b = *builder_;
  host(new GeneralSettingsPage(b));
  host(new MenuPage(menu_, b));
  auto* info = new InfoBoxPage(b);
  info->SetFilling(true);
  host(info);
  host(new ServicePage(b));
  host(new CampaignPage(b));
  host(new ImprintPage(b));
  BuildLayoutPages(host);
  for (int nr : editor::EditorPageNumbers()) {
    if (editor::IsVehiclePage(nr)) {
      auto* vehicle = new VehiclePage(nr, b, data_.program_directory());
      connect(vehicle, &VehiclePage::lockChanged, this, [this, vehicle](bool locked) {
        if (current_page() == vehicle->page_number()) panel_->SetLocked(locked);
      });
      host(vehicle);
    } else if (IsCommonPage(nr)) {
      auto* page = new ListPageWidget(CommonPageLayout(nr), b);
      if (nr == store::page::kDirections) {
        auto* maps = new QPushButton(QStringLiteral("Google-Maps-Assistent"), page);
        maps->setObjectName(QStringLiteral("MapsAssistant"));
        maps->setIcon(MakeCommandIcon(CommandIcon::kHelp));
        connect(maps, &QPushButton::clicked, this, [this] {
          HelpAssistantWindow::ShowModal(static_cast<int>(assist::HelpTopicId::kGoogleMaps),
                                         &window_);
        });
        page->AddButton(maps);
      } else if (nr == store::page::kProtected) {
        auto* users = new QPushButton(QStringLiteral("Passwörter"), page);
        users->setObjectName(QStringLiteral("BitBtnTopSec1PWV"));
        users->setToolTip(QStringLiteral("Passwortverwaltung für geschützen Bereich"));
        connect(users, &QPushButton::clicked, this, [this] {
          try {
            PasswordWindow window(*this, &window_);
            if (password_runner) {
              window.show();
              password_runner(window);
              window.close();
            } else {
              window.exec();
            }
          } catch (const Error& error) {
            interaction_.ShowError(QStringLiteral("Passwortverwaltung"), error.message());
          }
        });
        page->AddButton(users);
      } else if (nr == store::page::kContact) {
        // `Teileanfrage` and its label only while `Teile` is ticked.
        DataSource* contact = Source(QStringLiteral("TableKontakt"));
        auto* heading = page->findChild<QWidget*>(QStringLiteral("Teileanfrage"));
        QWidget* label = nullptr;
        for (QLabel* l : page->findChildren<QLabel*>())
          if (l->buddy() == heading) label = l;
        auto update = [contact, heading, label] {
          const bool on =
              editor::PartsRequestEnabled(contact && contact->Bool(QStringLiteral("Teile")));
          if (heading) heading->setEnabled(on);
          if (label) label->setEnabled(on);
        };
        if (contact) {
          connect(contact, &DataSource::recordChanged, page, update);
          connect(contact, &DataSource::fieldEdited, page, update);
        }
        update();
      }
      host(page);
    }
  }
}

void PageEditor::BuildLayoutPages(const std::function<void(EditorPageWidget*)>& host) {
  auto* layout = new LayoutPage(*builder_);
  layout->picture_operations = [this] { return pictures_ ? &pictures_->operations() : nullptr; };
  layout->on_kind_applied = [this](const QString& kind) {
    // The menu editor is written before its table is filtered for the new kind and read
    // again after, so no row is written onto another record.
    WriteMenuEditor();
    data_.ApplyMenuFilter();
    LoadMenuEditor();
    const editor::SwitchCaptions captions = editor::GeneralSwitchCaptions(kind);
    const auto states = editor::LayoutControlStates({kind, {}, {}, true});
    for (EditorPageWidget* p : pages_) {
      if (!p || qobject_cast<LayoutPage*>(p)) continue;
      for (QAbstractButton* box : p->findChildren<QAbstractButton*>()) {
        if (box->objectName() == QStringLiteral("AdresseZeigen")) box->setText(captions.address);
        if (box->objectName() == QStringLiteral("ZeitenZeigen")) box->setText(captions.hours);
      }
      for (const QString& field : {QStringLiteral("HeaderN1L"), QStringLiteral("HeaderN1R"),
                                   QStringLiteral("HeaderSlogan"), QStringLiteral("TL"),
                                   QStringLiteral("Ul"), QStringLiteral("FL")})
        for (QWidget* w : p->findChildren<QWidget*>(field)) {
          w->setVisible(states.value(field).visible);
          w->setEnabled(states.value(field).enabled);
        }
    }
  };
  host(layout);
  auto* partner = new PartnerLayoutPage(*builder_);
  host(partner);
  connect(window_.editor_tabs(), &QTabWidget::currentChanged, partner,
          [this, partner, was_on = false](int) mutable {
            QWidget* now = window_.editor_tabs()->currentWidget();
            const bool on = now && (now == partner || now->isAncestorOf(partner));
            if (was_on && !on) partner->CheckBrandsOnLeave();
            was_on = on;
          });
}

void PageEditor::ApplyLayout() {
  if (auto* layout = qobject_cast<LayoutPage*>(page(store::page::kLayout)))
    layout->ApplyCurrentKind();
}

void PageEditor::BindCommands() {
  auto on = [this](Command id, auto slot) {
    if (QAction* a = window_.command(id)) connect(a, &QAction::triggered, this, slot);
  };
  on(Command::kFirst, [this] { RunOnTarget([](DataSource& s) { s.First(); }); });
  on(Command::kPrior, [this] { RunOnTarget([](DataSource& s) { s.Prior(); }); });
  on(Command::kNext, [this] { RunOnTarget([](DataSource& s) { s.Next(); }); });
  on(Command::kLast, [this] { RunOnTarget([](DataSource& s) { s.Last(); }); });
  on(Command::kInsert, [this] { RunOnTarget([](DataSource& s) { s.Insert(); }); });
  on(Command::kDelete, [this] { RunOnTarget([](DataSource& s) { s.Delete(); }); });
  on(Command::kPost, [this] { RunOnTarget([](DataSource& s) { s.Post(); }); });
  on(Command::kCancel, [this] { RunOnTarget([](DataSource& s) { s.Cancel(); }); });
  on(Command::kUp, [this] { MoveUp(); });
  on(Command::kDown, [this] { MoveDown(); });

  // Formatting of the rich-text editor that has the focus.
  auto with = [this](auto f) {
    return [this, f] {
      if (rich_ && !rich_->isReadOnly()) f(*rich_);
    };
  };
  auto merge = [](DBRichEdit& e, const QTextCharFormat& f) { e.mergeCurrentCharFormat(f); };
  on(Command::kCut, with([](DBRichEdit& e) { e.cut(); }));
  on(Command::kCopy, [this] {
    if (rich_) rich_->copy();
  });
  on(Command::kPaste, with([](DBRichEdit& e) { e.paste(); }));
  on(Command::kBold, with([merge](DBRichEdit& e) {
       QTextCharFormat f;
       f.setFontWeight(e.fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
       merge(e, f);
     }));
  on(Command::kItalic, with([merge](DBRichEdit& e) {
       QTextCharFormat f;
       f.setFontItalic(!e.fontItalic());
       merge(e, f);
     }));
  on(Command::kUnderline, with([merge](DBRichEdit& e) {
       QTextCharFormat f;
       f.setFontUnderline(!e.fontUnderline());
       merge(e, f);
     }));
  on(Command::kStrikeOut, with([merge](DBRichEdit& e) {
       QTextCharFormat f;
       f.setFontStrikeOut(!e.currentCharFormat().fontStrikeOut());
       merge(e, f);
     }));
  on(Command::kSmaller, with([](DBRichEdit& e) {
       QTextCursor c = e.textCursor();
       richtext::ChangeFontSize(c, false);
       e.setTextCursor(c);
     }));
  on(Command::kLarger, with([](DBRichEdit& e) {
       QTextCursor c = e.textCursor();
       richtext::ChangeFontSize(c, true);
       e.setTextCursor(c);
     }));
  auto valign = [merge](QTextCharFormat::VerticalAlignment a) {
    return [merge, a](DBRichEdit& e) {
      QTextCharFormat f;
      f.setVerticalAlignment(
          e.currentCharFormat().verticalAlignment() == a ? QTextCharFormat::AlignNormal : a);
      merge(e, f);
    };
  };
  on(Command::kSuperscript, with(valign(QTextCharFormat::AlignSuperScript)));
  on(Command::kSubscript, with(valign(QTextCharFormat::AlignSubScript)));
  on(Command::kTextColour, with([this, merge](DBRichEdit& e) {
       const QColor now = e.textColor();
       const QColor chosen = QColorDialog::getColor(now, &window_, QStringLiteral("Textfarbe"));
       if (!chosen.isValid()) return;
       QTextCharFormat f;
       f.setForeground(chosen);
       merge(e, f);
       UpdateFormatting();
     }));
  on(Command::kHighlight, with([merge](DBRichEdit& e) {
       QTextCharFormat f;
       const bool on = e.currentCharFormat().background().color() == kBlueHighlight;
       if (on)
         f.setBackground(Qt::NoBrush);
       else
         f.setBackground(kBlueHighlight);
       merge(e, f);
     }));
  on(Command::kTable, with([](DBRichEdit& e) {
       QTextTableFormat f;
       f.setBorder(1);
       f.setCellPadding(3);
       f.setCellSpacing(0);
       f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
       e.textCursor().insertTable(2, 2, f);
     }));

  // The embed wizard sits with the formatting commands.
  embed_ = new QAction(MakeCommandIcon(CommandIcon::kOptions), QStringLiteral("Assistent"), this);
  embed_->setObjectName(QStringLiteral("EmbedWizardAction"));
  embed_->setToolTip(
      QStringLiteral("Assistent: Facebook, YouTube, eigenes Script, Mail oder Link einfügen"));
  embed_->setEnabled(false);
  connect(embed_, &QAction::triggered, this, &PageEditor::OpenEmbedWizard);
  if (auto* bar = window_.findChild<QToolBar*>(QStringLiteral("FormatBar"))) {
    bar->addSeparator();
    bar->addAction(embed_);
  }
  for (const QPointer<EditorPageWidget>& p : pages_)
    if (p)
      for (DBRichEdit* e : p->findChildren<DBRichEdit*>()) e->SetContextActions({embed_});
  UpdateFormatting();
}

// ---- binding per tab ----

void PageEditor::OnTabChanged() {
  QWidget* w = window_.editor_tabs()->currentWidget();
  const int nr = w ? w->property(kPageNumberProperty).toInt() : store::page::kSettings;
  Bind(nr);
}

void PageEditor::ShowPage(int page_number) {
  if (QWidget* frame = window_.EditorPage(page_number)) {
    QTabWidget* tabs = window_.editor_tabs();
    const int index = tabs->indexOf(frame);
    if (index >= 0 && tabs->currentIndex() != index)
      tabs->setCurrentIndex(index);
    else
      Bind(page_number);
  }
}

void PageEditor::Bind(int nr) {
  // The previous tab's edits stay in their records; the bindings are dropped.
  FlushAll();
  const editor::RecordCommands previous = binding_.record_commands;
  binding_ = editor::BindingFor(nr);
  if (binding_.record_commands == editor::RecordCommands::kUnchanged)
    binding_.record_commands = previous;
  target_grid_ = nullptr;
  // The campaign tables are not opened with the branch.
  if (nr == store::page::kActions && editor::OpenCampaignTables(data_)) {
    for (editor::CampaignKind kind : editor::kCampaignKinds)
      if (DataSource* s = Source(editor::CampaignObject(kind))) s->NotifyChanged();
  }
  SetTarget(binding_.main_table.isEmpty() || binding_.move == editor::MoveTarget::kMenuRows
                ? nullptr
                : Source(binding_.main_table));
  EditorPageWidget* p = page(nr);
  if (p && !p->grids().isEmpty()) {
    target_grid_ = p->grids().first();
    for (RecordGrid* g : p->grids()) g->SetNeutral(g != target_grid_);
  }
  DataSource* picture = binding_.picture_table.isEmpty() ? nullptr : Source(binding_.picture_table);
  panel_->Bind(binding_, picture);
  dock_->setVisible(true);
  locked_ = false;
  if (auto* vehicle = qobject_cast<VehiclePage*>(p)) {
    vehicle->Refresh();
    locked_ = vehicle->locked();
  }
  panel_->SetLocked(locked_);
  if (binding_.quick_fields.isEmpty())
    panel_->quick_list()->ShowCaptionOnly(binding_.quick_caption);
  else
    panel_->quick_list()->Bind(target_, binding_.quick_fields, binding_.quick_titles);
  // The data module's record-change handler of the new main table runs once, so that the
  // counts and the move commands are fresh.
  if (target_ && target_->IsOpen() && target_->set().events().after_scroll)
    target_->set().events().after_scroll(target_->set());
  UpdateRecordCommands();
  UpdateMoveCommands();
  OnScroll(TargetObject(), data_.scroll_state(TargetObject()));
  rich_ = nullptr;
  UpdateFormatting();
}

void PageEditor::Retarget(RecordGrid* grid) {
  EditorPageWidget* p = page(current_page());
  if (!p || !grid || grid == target_grid_ || !p->grids().contains(grid)) return;
  FlushAll();
  target_grid_ = grid;
  SetTarget(grid->source());
  for (RecordGrid* g : p->grids()) g->SetNeutral(g != grid);
  const bool second = p->grids().indexOf(grid) == 1;
  if (binding_.picture_panel != editor::PicturePanel::kHidden) panel_->Bind(binding_, target_);
  panel_->quick_list()->Bind(target_, second ? binding_.second_quick_fields : binding_.quick_fields,
                             second ? binding_.second_quick_titles : binding_.quick_titles);
  UpdateRecordCommands();
  UpdateMoveCommands();
  OnScroll(TargetObject(), data_.scroll_state(TargetObject()));
}

void PageEditor::SetTarget(DataSource* target) {
  if (target_ == target) return;
  if (target_) disconnect(target_, nullptr, this, nullptr);
  target_ = target;
  if (!target_) return;
  // The counts of "+Bilder" and "+Dateien" follow every change of record, "Einfügen" and
  // "Abbrechen" included: the data module counts them again.
  auto refresh = [this] {
    if (!target_ || !target_->IsOpen()) return;
    store::RecordSet& set = target_->set();
    if (set.state() == store::RecordSet::State::kInsert) {
      // A record being entered has no further pictures or files yet.
      panel_->SetCounts(QStringLiteral("+Bilder (0)"), QStringLiteral("+Dateien (0)"));
      return;
    }
    if (set.events().after_scroll) set.events().after_scroll(set);
  };
  connect(target_, &DataSource::stateChanged, this, refresh);
  connect(target_, &DataSource::recordChanged, this, refresh);
}

QString PageEditor::TargetObject() const { return target_ ? target_->objectName() : QString(); }

void PageEditor::UpdateRecordCommands() {
  const bool on =
      binding_.record_commands != editor::RecordCommands::kDisabled && target_ && target_->IsOpen();
  for (Command id : {Command::kFirst, Command::kPrior, Command::kNext, Command::kLast})
    if (QAction* a = window_.command(id)) a->setEnabled(on);
  const bool changing = on && binding_.record_commands != editor::RecordCommands::kBrowseOnly;
  for (Command id : {Command::kInsert, Command::kDelete, Command::kPost, Command::kCancel})
    if (QAction* a = window_.command(id)) a->setEnabled(changing);
}

void PageEditor::UpdateMoveCommands() {
  bool up = false, down = false;
  if (binding_.move == editor::MoveTarget::kMenuRows) {
    if (MenuPage* m = menu_page()) {
      up = m->CanMoveUp();
      down = m->CanMoveDown();
    }
  } else if (binding_.move == editor::MoveTarget::kRecords && target_ && target_->IsOpen()) {
    up = editor::CanMove(target_->set(), editor::MoveDirection::kUp);
    down = editor::CanMove(target_->set(), editor::MoveDirection::kDown);
  }
  if (locked_) up = down = false;
  if (QAction* a = window_.command(Command::kUp)) a->setEnabled(up);
  if (QAction* a = window_.command(Command::kDown)) a->setEnabled(down);
}

void PageEditor::OnScroll(const QString& object, const store::ScrollState& state) {
  if (object.isEmpty() || object.compare(TargetObject(), Qt::CaseInsensitive) != 0) {
    if (object.isEmpty())
      panel_->SetCounts(QStringLiteral("+Bilder (0)"), QStringLiteral("+Dateien (0)"));
    return;
  }
  panel_->SetCounts(binding_.pictures ? state.pictures_caption : QStringLiteral("+Bilder (0)"),
                    binding_.files ? state.documents_caption : QStringLiteral("+Dateien (0)"));
  if (auto* vehicle = qobject_cast<VehiclePage*>(page(current_page()))) {
    vehicle->Refresh();
    locked_ = vehicle->locked();
    panel_->SetLocked(locked_);
  }
  UpdateMoveCommands();
}

void PageEditor::RunOnTarget(const std::function<void(DataSource&)>& command) {
  if (!target_) return;
  command(*target_);
  UpdateMoveCommands();
}

void PageEditor::MoveUp() {
  if (binding_.move == editor::MoveTarget::kMenuRows) {
    if (MenuPage* m = menu_page()) m->MoveUp();
    UpdateMoveCommands();
    return;
  }
  if (!target_ || binding_.move != editor::MoveTarget::kRecords || locked_) return;
  target_->Flush();
  target_->Run([this] {
    editor::MoveRecord(target_->set(), editor::MoveDirection::kUp, binding_.detail_tables);
  });
  target_->NotifyChanged();
  UpdateMoveCommands();
}

void PageEditor::MoveDown() {
  if (binding_.move == editor::MoveTarget::kMenuRows) {
    if (MenuPage* m = menu_page()) m->MoveDown();
    UpdateMoveCommands();
    return;
  }
  if (!target_ || binding_.move != editor::MoveTarget::kRecords || locked_) return;
  target_->Flush();
  target_->Run([this] {
    editor::MoveRecord(target_->set(), editor::MoveDirection::kDown, binding_.detail_tables);
  });
  target_->NotifyChanged();
  UpdateMoveCommands();
}

// ---- focus and formatting ----

void PageEditor::OnFocusChanged(QWidget* now) {
  // Entering one of the two record lists of the info-box or service tab re-binds to it.
  if (now) {
    if (EditorPageWidget* p = page(current_page()); p && p->grids().size() > 1) {
      for (RecordGrid* g : p->grids())
        if (g->isAncestorOf(now)) Retarget(g);
    }
  }
  auto* editor = qobject_cast<DBRichEdit*>(now);
  if (editor == rich_) return;
  // The formatting commands and the colour popup take the focus without leaving the text.
  if (!editor && now && (qobject_cast<QToolBar*>(now->parentWidget()) || now->inherits("QMenu")))
    return;
  if (rich_) disconnect(rich_, nullptr, this, nullptr);
  rich_ = editor;
  if (rich_) {
    connect(rich_, &QTextEdit::currentCharFormatChanged, this, &PageEditor::UpdateFormatting);
    connect(rich_, &QTextEdit::cursorPositionChanged, this, &PageEditor::UpdateFormatting);
  }
  UpdateFormatting();
}

void PageEditor::UpdateFormatting() {
  const bool on = rich_ != nullptr;
  const bool writable = on && !rich_->isReadOnly();
  for (Command id :
       {Command::kCut, Command::kPaste, Command::kBold, Command::kItalic, Command::kUnderline,
        Command::kStrikeOut, Command::kSmaller, Command::kLarger, Command::kSuperscript,
        Command::kSubscript, Command::kTextColour, Command::kHighlight, Command::kTable}) {
    if (QAction* a = window_.command(id)) a->setEnabled(writable);
  }
  if (QAction* a = window_.command(Command::kCopy)) a->setEnabled(on);
  if (embed_) embed_->setEnabled(writable);
  if (!on) return;
  const QTextCharFormat f = rich_->currentCharFormat();
  auto check = [this](Command id, bool checked) {
    if (QAction* a = window_.command(id)) a->setChecked(checked);
  };
  check(Command::kBold, f.fontWeight() >= QFont::Bold);
  check(Command::kItalic, f.fontItalic());
  check(Command::kUnderline, f.fontUnderline());
  check(Command::kStrikeOut, f.fontStrikeOut());
  check(Command::kSuperscript, f.verticalAlignment() == QTextCharFormat::AlignSuperScript);
  check(Command::kSubscript, f.verticalAlignment() == QTextCharFormat::AlignSubScript);
  // The colour selector shows the colour of the current text style.
  if (QAction* a = window_.command(Command::kTextColour)) {
    const QColor colour = f.foreground().style() == Qt::NoBrush ? rich_->palette().text().color()
                                                                : f.foreground().color();
    a->setIcon(MakeTextColourIcon(colour));
    a->setData(colour);
  }
}

// ---- the menu editor ----

void PageEditor::SetTabVisibleByName(const QString& name, int page_number, bool visible) {
  QTabWidget* tabs = window_.editor_tabs();
  for (int i = 0; i < tabs->count(); ++i) {
    QWidget* w = tabs->widget(i);
    if (w->objectName().compare(name, Qt::CaseInsensitive) == 0 ||
        (w->property(kPageNumberProperty).toInt() == page_number && page_number >= 0 &&
         page_number < store::page::kFirstHeading)) {
      tabs->setTabVisible(i, visible);
      return;
    }
  }
}

void PageEditor::SetTabCaptionByName(const QString& name, int page_number, const QString& caption) {
  QTabWidget* tabs = window_.editor_tabs();
  for (int i = 0; i < tabs->count(); ++i) {
    QWidget* w = tabs->widget(i);
    if (w->objectName().compare(name, Qt::CaseInsensitive) == 0 ||
        (w->property(kPageNumberProperty).toInt() == page_number && page_number >= 0 &&
         page_number < store::page::kFirstHeading)) {
      if (!caption.trimmed().isEmpty()) tabs->setTabText(i, caption);
      return;
    }
  }
}

void PageEditor::LoadMenuEditor() {
  menu_.SetLayout(data_.CurrentLayoutName());
  if (store::RecordSet* menu = data_.FindTable(QStringLiteral("TableMenu")); menu && menu->IsOpen())
    menu_.Load(*menu);
  if (MenuPage* m = menu_page()) {
    m->Reload();
    connect(m, &MenuPage::selectionMoved, this, &PageEditor::UpdateMoveCommands,
            Qt::UniqueConnection);
    m->SetAssistantOpener([this](int row) { OpenLinkAssistant(row); });
  }
}

void PageEditor::WriteMenuEditor() {
  store::RecordSet* menu = data_.FindTable(QStringLiteral("TableMenu"));
  if (!menu || !menu->IsOpen()) return;
  try {
    menu_.Save(*menu);
  } catch (const Error& error) {
    interaction_.ShowError(QStringLiteral("Menusteuerung"), error.message());
  }
}

void PageEditor::ReloadEditor() {
  filling_ = true;
  if (auto* info = qobject_cast<InfoBoxPage*>(page(-2))) info->SetFilling(true);
  LoadMenuEditor();
  for (DataSource* s : sources_) s->NotifyChanged();
  ApplyLayout();
  if (auto* info = qobject_cast<InfoBoxPage*>(page(-2))) info->SetFilling(false);
  filling_ = false;
  Bind(current_page());
}

void PageEditor::FlushAll() {
  for (DataSource* s : sources_) s->Flush();
}

void PageEditor::OpenLinkAssistant(int row) {
  if (row < 0 || row >= menu_.row_count() || !menu_.HasAssistantButton(row)) return;
  const editor::LinkProviders providers(window_.lifecycle().ablink());
  const editor::LinkAssistantValues in = menu_.HandIn(row, providers);
  std::optional<editor::LinkAssistantValues> out;
  if (link_assistant_runner) {
    out = link_assistant_runner(providers, in);
  } else {
    LinkAssistantDialog dialog(providers, in, &window_);
    if (dialog.exec() == QDialog::Accepted) out = dialog.values();
  }
  menu_.WriteBack(row, providers, out);
  if (MenuPage* m = menu_page()) m->grid_model()->RowChanged(row);
}

void PageEditor::OpenEmbedWizard() {
  QPointer<DBRichEdit> editor = rich_;
  if (!editor || editor->isReadOnly()) return;
  std::optional<QString> marker;
  if (embed_wizard_runner) {
    marker = embed_wizard_runner();
  } else {
    EmbedWizardDialog dialog(interaction_, &window_);
    if (dialog.exec() == QDialog::Accepted) marker = dialog.marker();
  }
  if (!marker || !editor) return;
  editor->setFocus();
  editor->InsertMarker(*marker);
}

// ---- window size and position ----

bool PageEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ && event->type() == QEvent::Close) SaveGeometry();
  QTabWidget* tabs = window_.editor_tabs();
  if (tabs && (watched == tabs || watched == tabs->tabBar()) && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    int step = 0;
    if (ctrl && key->key() == Qt::Key_Tab) step = key->modifiers() & Qt::ShiftModifier ? -1 : 1;
    if (ctrl && key->key() == Qt::Key_Backtab) step = -1;
    if (!ctrl && watched == tabs->tabBar() &&
        (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right))
      step = key->key() == Qt::Key_Left ? -1 : 1;
    if (step != 0) {
      StepTab(step);
      return true;
    }
    // Strg+Bild↑/↓ move between records; where there are none they do not switch pages.
    if (ctrl && (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown)) return true;
  }
  return QObject::eventFilter(watched, event);
}

void PageEditor::StepTab(int step) {
  // Pages the dealer switched off are hidden tabs: the keyboard passes them as the mouse does.
  QTabWidget* tabs = window_.editor_tabs();
  const int count = tabs->count();
  int index = tabs->currentIndex();
  for (int tried = 0; tried < count; ++tried) {
    index = (index + step + count) % count;
    if (tabs->isTabVisible(index) && tabs->isTabEnabled(index)) {
      tabs->setCurrentIndex(index);
      return;
    }
  }
}

void PageEditor::RestoreGeometry() {
  const QString stored =
      window_.lifecycle().settings().ReadString(kGeometrySection, kGeometryKey, QString());
  if (!stored.isEmpty()) window_.restoreGeometry(QByteArray::fromBase64(stored.toLatin1()));
}

void PageEditor::SaveGeometry() {
  try {
    window_.lifecycle().settings().WriteString(
        kGeometrySection, kGeometryKey, QString::fromLatin1(window_.saveGeometry().toBase64()));
  } catch (const Error&) {
    // The window opens at its default size next time; nothing else depends on it.
  }
}

}  // namespace karvista::gui
