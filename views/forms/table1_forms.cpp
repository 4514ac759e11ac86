#include "views/forms/table1_forms.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/components.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "views/computed_check.h"
#include "views/forms/page_painter.h"
#include "views/forms/print_frame.h"
#include "views/forms/view_errors.h"
#include "views/table1_page.h"
#include "views/views_messages.h"

namespace ruxa {

TFRuxa1* FRuxa1 = nullptr;
TFRuxa1D* FRuxa1D = nullptr;

namespace {

int screenPixelsPerInch() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? static_cast<int>(roundHalfEvenInt(s->logicalDotsPerInchY())) : 96;
}

TFRuxa1* ensureTable1Form() {
    if (!FormOfClassExists("TFRuxa1") || !FRuxa1) FRuxa1 = new TFRuxa1;
    return FRuxa1;
}

void printTable1Form(TFRuxa1& form) {
    PrintReportPage(QPageLayout::Landscape, [&form](QPainter& canvas) { form.DrawTable1(canvas); });
}

// The grid's fields; the areas show two decimals, the stock and the fellings none.
const std::vector<std::string> kGridFields = {"Kateg",    "Plocha",      "Zasoba",   "Tez_Celk",
                                              "Tez_Mytni", "Tez_Predmyt", "Plo_Prob", "Plo_Pro_40",
                                              "Plo_Pror", "Zal_hol",     "Zal_tez"};
int gridDecimals(int column) {
    return column >= 2 && column <= 5 ? 0 : 2;
}

} // namespace

// ---- the drawn form --------------------------------------------------------------------------

TFRuxa1::TFRuxa1() {
    entry_.emplace("TFRuxa1", this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Základní údaje podle kategorií lesa"));
    QFont f(QStringLiteral("Liberation Mono"));
    f.setPixelSize(13);
    f.setBold(true);
    setFont(f);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    ScrollBox1->setWidget(Image1);
    layout->addWidget(ScrollBox1, 1);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* panelLayout = new QHBoxLayout(Panel1);
    Tisk = new QPushButton(QStringLiteral("Tisk"), Panel1);
    Tisk->setObjectName(QStringLiteral("Tisk"));
    Tisk->setToolTip(QStringLiteral("Výstup na výchozí tiskárnu"));
    panelLayout->addWidget(Tisk);
    panelLayout->addStretch(1);
    layout->addWidget(Panel1);
    connect(Tisk, &QPushButton::clicked, this, [this] { Button4Click(); });
    resize(1000, 700);
}

TFRuxa1::~TFRuxa1() {
    if (FRuxa1 == this) FRuxa1 = nullptr;
}

void TFRuxa1::closeEvent(QCloseEvent* e) {
    // Gone for the lookups at once; the widget itself goes when the event loop frees it.
    entry_.reset();
    if (FRuxa1 == this) FRuxa1 = nullptr;
    e->accept();
}

void TFRuxa1::DrawTable1(QPainter& canvas) {
    Table1Data data = ReadTable1Values();
    data.maxFelling = ReadUnitMaxFelling();
    const ShellState& g = glo();
    Table1Captions captions;
    captions.german = g.GermanCaptions;
    captions.unitName = g.ComputedLhcName;
    captions.validity = g.ComputedValidFrom + "-" + g.ComputedValidTo;
    if (g.CategoryLabels) captions.categoryLabels = *g.CategoryLabels;
    PaintTable1(canvas, Measure, data, captions);
}

void TFRuxa1::RedrawImage() {
    const int ppi = screenPixelsPerInch();
    QImage image(static_cast<int>(roundHalfEvenInt(ppi * 12.0)), static_cast<int>(roundHalfEvenInt(ppi * 8.25)),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(roundHalfEvenInt(ppi / 0.0254)));
    image.setDotsPerMeterY(image.dotsPerMeterX());
    image.fill(Qt::white);
    {
        QPainter canvas(&image);
        DrawTable1(canvas);
    }
    PageImage = image;
    Image1->setPixmap(QPixmap::fromImage(PageImage));
    Image1->resize(PageImage.size());
}

void TFRuxa1::Button4Click() {
    reportViewErrors([this] { printTable1Form(*this); });
}

// ---- the grid --------------------------------------------------------------------------------

Table1GridModel::Table1GridModel(QObject* parent)
    : QAbstractTableModel(parent),
      query_("TABULKA1.DB", kGridFields, [](db::Table& t) { return t.field("Plocha").asFloat() > 0; }) {}

void Table1GridModel::reopen() {
    beginResetModel();
    try {
        query_.open();
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
}

void Table1GridModel::closeQuery() {
    beginResetModel();
    query_.close();
    endResetModel();
}

int Table1GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : query_.rowCount();
}
int Table1GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kGridFields.size());
}

QVariant Table1GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    Value v;
    try {
        v = query_.value(index.row(), index.column());
    } catch (const std::exception&) {
        return {}; // a record another cursor removed shows empty until the grid is refreshed
    }
    if (isNull(v)) return QString();
    if (index.column() == 0) return QString::fromStdString(std::get<std::string>(v));
    double d = std::holds_alternative<double>(v) ? std::get<double>(v) : 0.0;
    if (role == Qt::EditRole) return QString::fromStdString(FloatToStr(d));
    return QString::fromStdString(formatFixed(d, gridDecimals(index.column())));
}

QVariant Table1GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal && section >= 0 && section < static_cast<int>(kGridFields.size()))
        return QString::fromStdString(kGridFields[section]);
    return {};
}

Qt::ItemFlags Table1GridModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable : Qt::NoItemFlags;
}

bool Table1GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    const std::string text = value.toString().toStdString();
    Value v;
    if (index.column() == 0) {
        v = text;
    } else if (!trim(text).empty()) {
        std::optional<double> d = parseNumber(text);
        if (!d) {
            dialogs().showMessage(InvalidNumberText(text));
            return false;
        }
        v = *d;
    }
    bool ok = false;
    reportViewErrors([&] {
        query_.setValue(index.row(), index.column(), v);
        ok = true;
    });
    if (ok) emit dataChanged(index, index);
    return ok;
}

bool Table1GridModel::insertRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || count != 1) return false;
    bool ok = false;
    beginInsertRows(parent, row, row);
    reportViewErrors([&] {
        query_.insertRow(row);
        ok = true;
    });
    endInsertRows();
    return ok;
}

bool Table1GridModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || count != 1 || row < 0 || row >= query_.rowCount()) return false;
    bool ok = false;
    beginRemoveRows(parent, row, row);
    reportViewErrors([&] {
        query_.deleteRow(row);
        ok = true;
    });
    endRemoveRows();
    return ok;
}

TFRuxa1D::TFRuxa1D() {
    entry_.emplace("TFRuxa1D", this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("LHP - Základní údaje podle kategorií lesa"));
    QFont f(QStringLiteral("Liberation Mono"));
    f.setPixelSize(11);
    setFont(f);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* top = new QHBoxLayout(Panel1);
    DBNavigator1 = new QWidget(Panel1);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    auto* nav = new QHBoxLayout(DBNavigator1);
    nav->setContentsMargins(0, 0, 0, 0);
    static const char* const hints[] = {"Začátek", "Předchozí", "Následující", "Konec", "Vložit řádek",
                                        "Zrušit řádek", "Editace", "Uložit", "Zpět", "Obnovit"};
    static const char* const glyphs[] = {"|◀", "◀", "▶", "▶|", "+", "−", "▲", "✓", "✗", "↻"};
    for (int i = 0; i < 10; ++i) {
        auto* b = new QToolButton(DBNavigator1);
        b->setText(QString::fromUtf8(glyphs[i]));
        b->setToolTip(QString::fromUtf8(hints[i]));
        nav->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, i] { navigatorClick(static_cast<Button>(i)); });
    }
    top->addWidget(DBNavigator1);
    top->addStretch(1);
    layout->addWidget(Panel1);
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* mid = new QVBoxLayout(Panel2);
    mid->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = new QTableView(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    QFont gridFont(QStringLiteral("Liberation Sans"));
    gridFont.setPixelSize(12);
    DBGrid1->setFont(gridFont);
    QFont titleFont(QStringLiteral("Liberation Sans"));
    titleFont.setPixelSize(11);
    DBGrid1->horizontalHeader()->setFont(titleFont);
    Query1 = new Table1GridModel(this);
    DBGrid1->setModel(Query1);
    mid->addWidget(DBGrid1);
    layout->addWidget(Panel2, 1);
    resize(900, 420);
}

TFRuxa1D::~TFRuxa1D() {
    Query1->query().close();
    if (FRuxa1D == this) FRuxa1D = nullptr;
}

void TFRuxa1D::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!Query1->query().active()) reportViewErrors([this] { Query1->reopen(); });
}

void TFRuxa1D::closeEvent(QCloseEvent* e) {
    reportViewErrors([this] { Query1->closeQuery(); });
    entry_.reset();
    if (FRuxa1D == this) FRuxa1D = nullptr;
    e->accept();
}

void TFRuxa1D::navigatorClick(Button b) {
    const int rows = Query1->rowCount();
    QModelIndex cur = DBGrid1->currentIndex();
    const int row = cur.isValid() ? cur.row() : -1;
    const int col = cur.isValid() ? cur.column() : 0;
    auto go = [&](int r) {
        if (rows > 0) DBGrid1->setCurrentIndex(Query1->index(std::clamp(r, 0, rows - 1), col));
    };
    switch (b) {
    case First: go(0); break;
    case Prior: go(row - 1); break;
    case Next: go(row + 1); break;
    case Last: go(rows - 1); break;
    case Insert: {
        int at = row < 0 ? 0 : row;
        if (Query1->insertRows(at, 1)) DBGrid1->setCurrentIndex(Query1->index(at, col));
        break;
    }
    case Delete:
        if (row >= 0 && dialogs().messageBox("Zrušit záznam?", "", MessageKind::Confirmation, BtnsOkCancel,
                                             DialogResult::Ok) == DialogResult::Ok)
            Query1->removeRows(row, 1);
        break;
    case Edit:
        if (cur.isValid()) DBGrid1->edit(cur);
        break;
    case Post:
        // A cell goes to the table when its editor loses the focus.
        DBGrid1->setFocus();
        break;
    case Cancel:
        // Nothing waits to be posted: every cell was written when its editor closed (Escape in
        // the editor drops what was typed).
        break;
    case Refresh: reportViewErrors([this] { Query1->reopen(); }); break;
    }
}

// ---- entry points ----------------------------------------------------------------------------

namespace {
// The computed check of every entry point; says so when it fails.
bool table1Computed() {
    if (IsTable1Computed()) return true;
    ShowNotComputedMessage();
    return false;
}
} // namespace

void ShowTable1Grid() {
    if (!table1Computed()) return;
    if (!FormOfClassExists("TFRuxa1D") || !FRuxa1D) FRuxa1D = new TFRuxa1D;
    FRuxa1D->setWindowTitle(QString::fromStdString(glo().ComputedLhcName));
    FRuxa1D->show();
    FRuxa1D->raise();
}

void ShowTable1() {
    if (!table1Computed()) return;
    reportViewErrors([] {
        TFRuxa1* form = ensureTable1Form();
        FillCategoryLabels();
        form->RedrawImage();
        form->setWindowTitle(QString::fromStdString(glo().ComputedLhcName));
        form->show();
        form->raise();
    });
}

void PrintTable1() {
    if (!table1Computed()) return;
    const bool existed = FormOfClassExists("TFRuxa1") && FRuxa1;
    TFRuxa1* form = ensureTable1Form();
    FillCategoryLabels();
    reportViewErrors([form] { printTable1Form(*form); });
    if (!existed) form->close();
}

void CloseTable1Forms() {
    if (FormOfClassExists("TFRuxa1") && FRuxa1) FRuxa1->close();
    if (FormOfClassExists("TFRuxa1D") && FRuxa1D) FRuxa1D->close();
}

} // namespace ruxa
