#include "sources/forms/small_dialogs.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "sources/sources_messages.h"

namespace ruxa {

namespace {
QString q(const std::string& s) {
    return QString::fromStdString(s);
}

void boldFont(QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

} // namespace

// The rows of an open table as a grid; an edited cell is posted at once, a refusal is a message.
// Below the rows of a table that may be written stands an empty row: what is entered there is held
// until every field has a value (the window fills code lists, whose fields are all required), then
// appended as a record, and a new empty row follows. A record that a store moves in the table's
// order takes the grid's current cell with it.
class TabulkaGridModel : public QAbstractTableModel {
public:
    explicit TabulkaGridModel(db::Table* table) : table_(table) {}
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() || !open() ? 0 : records() + (table_->readOnly() ? 0 : 1);
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() || !open() ? 0 : table_->fieldCount();
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole) return {};
        if (o == Qt::Vertical)
            return section < records() ? QVariant(section + 1) : QVariant(QStringLiteral("*"));
        return q(table_->fieldDefs()[static_cast<size_t>(section)].name);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
        if (open() && index.row() == records())
            return size_t(index.column()) < held_.size() ? held_[size_t(index.column())] : QString();
        if (!moveTo(index.row())) return {};
        return q(table_->fieldAt(index.column()).asString());
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        return table_->readOnly() ? f : f | Qt::ItemIsEditable;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || !open()) return false;
        const int count = records();
        const bool append = index.row() == count;
        const QString text = value.toString();
        const size_t column = size_t(index.column());
        // A value of blanks only fills no field, and a code is written in decimal digits.
        if (!text.isEmpty() && !acceptable(column, text)) {
            dialogs().showMessage(
                sources_messages::TableValueRefused(text.toStdString(), table_->fieldDefs()[column].name));
            return false;
        }
        if (append) {
            held_.resize(size_t(columnCount({})));
            if (text.isEmpty() && held_[column].isEmpty()) return false; // nothing entered: no record
            held_[column] = text;
            if (!missingFields().empty()) {
                emit dataChanged(index, index);
                return true;
            }
        } else if (!moveTo(index.row())) {
            return false;
        } else if (text.isEmpty()) {
            // A record keeps a value in every field.
            if (!table_->fieldAt(int(column)).isNull())
                dialogs().showMessage(
                    sources_messages::TableValueRefused("", table_->fieldDefs()[column].name));
            return false;
        }
        if (!store(append, append ? held_ : std::vector<QString>{}, column, text)) {
            if (append) emit dataChanged(this->index(count, 0), this->index(count, columnCount({}) - 1));
            return false;
        }
        const int row = table_->recNo() - 1; // where the stored record now stands
        if (append) {
            held_.clear();
            // The empty row moves down, and the new record takes its place in the table's order.
            beginInsertRows({}, count + 1, count + 1);
            endInsertRows();
            moveRow(count, row);
            emit dataChanged(this->index(0, 0), this->index(count, columnCount({}) - 1));
        } else {
            moveRow(index.row(), row);
            emit dataChanged(this->index(std::min(index.row(), row), 0),
                             this->index(std::max(index.row(), row), columnCount({}) - 1));
        }
        return true;
    }
    // The row that is being entered and is not stored yet.
    int heldRow() const { return open() ? records() : -1; }
    // The first field of that row without a value, -1 when none is missing or nothing was entered.
    int firstMissingField() const {
        if (missingFields().empty()) return -1;
        for (int f = 0; f < table_->fieldCount(); ++f)
            if (size_t(f) >= held_.size() || held_[size_t(f)].isEmpty()) return f;
        return -1;
    }
    // The fields of the row being entered that have no value yet, ", "-separated; empty when
    // nothing was entered there.
    std::string missingFields() const {
        std::string missing;
        if (!open() || std::all_of(held_.begin(), held_.end(), [](const QString& v) { return v.isEmpty(); }))
            return missing;
        for (int f = 0; f < table_->fieldCount(); ++f)
            if (size_t(f) >= held_.size() || held_[size_t(f)].isEmpty())
                missing += (missing.empty() ? "" : ", ") + table_->fieldDefs()[size_t(f)].name;
        return missing;
    }
    // Names the fields of a row that was begun but not stored for want of them (and forgets it);
    // empty when there is none.
    std::string dropHeldRow() {
        std::string missing = missingFields();
        held_.clear();
        return missing;
    }

private:
    bool acceptable(size_t column, const QString& text) const {
        const QString value = text.trimmed();
        if (value.isEmpty()) return false;
        switch (table_->fieldDefs()[column].type) {
        case FieldType::Short:
        case FieldType::Long:
        case FieldType::AutoInc: {
            const QStringView digits = value.startsWith('+') || value.startsWith('-')
                                           ? QStringView(value).mid(1)
                                           : QStringView(value);
            return !digits.isEmpty() &&
                   std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= '0' && c <= '9'; });
        }
        default:
            return true;
        }
    }
    // Tells the views that the record at row `from` stands at row `to` now.
    void moveRow(int from, int to) {
        if (to < 0 || to == from) return;
        beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
        endMoveRows();
    }
    // Appends a record of the values `row`, or sets `column` of the current one to `text`; a
    // refused value or a key already in the table is told and forgotten (of a new row, the other
    // values stay held).
    bool store(bool append, const std::vector<QString>& row, size_t column, const QString& text) {
        int refused = -1; // the field being set
        auto set = [&](size_t f, const QString& value) {
            refused = int(f);
            table_->fieldAt(int(f)).setString(value.toStdString());
            refused = -1;
        };
        try {
            if (append) {
                table_->append();
                for (size_t f = 0; f < row.size(); ++f)
                    if (!row[f].isEmpty()) set(f, row[f]);
            } else {
                table_->edit();
                set(column, text);
            }
            table_->post();
            return true;
        } catch (const db::DbError& e) {
            table_->cancel();
            const int keys = table_->keyFieldCount();
            if (refused >= 0) {
                const size_t f = size_t(refused);
                dialogs().showMessage(sources_messages::TableValueRefused(
                    (append ? row[f] : text).toStdString(), table_->fieldDefs()[f].name));
                if (append) held_[f].clear();
            } else if (keys > 0 && e.fault == db::DbError::Fault::KeyViolation) {
                std::string key;
                for (int f = 0; f < keys; ++f)
                    key += (f ? ", " : "") + (append || size_t(f) == column
                                                  ? (append ? row[size_t(f)] : text).toStdString()
                                                  : table_->fieldAt(f).asString());
                dialogs().showMessage(sources_messages::TableKeyTaken(key));
                if (append)
                    for (int f = 0; f < keys; ++f) held_[size_t(f)].clear();
            } else {
                dialogs().showMessage(db::userMessage(e));
            }
            return false;
        }
    }

public:
    // Writes what was entered, as the window closes.
    void write() {
        if (!open() || table_->readOnly()) return;
        try {
            table_->flush();
        } catch (const db::DbError& e) {
            dialogs().showMessage(db::userMessage(e));
        }
    }

private:
    bool open() const { return table_ && table_->active(); }
    int records() const { return table_->recordCount(); }
    bool moveTo(int row) const {
        if (!open()) return false;
        table_->first();
        return table_->moveBy(row) == row && !table_->eof();
    }
    db::Table* table_;
    std::vector<QString> held_; // the values entered into the empty row, by field
};

// ---- Progress window ----

TF_gaugeForm::TF_gaugeForm(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("F_gaugeForm");
    setFixedSize(461, 19);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setGeometry(4, 2, 453, 16);
    ProgressBar->setRange(0, 100);
    ProgressBar->setTextVisible(false);
    if (QScreen* screen = QApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

TF_gaugeForm::~TF_gaugeForm() {
    if (isVisible()) close();
    if (cursorSet_) QApplication::restoreOverrideCursor();
}

int TF_gaugeForm::MaxValue() const {
    return ProgressBar->maximum();
}

void TF_gaugeForm::SetMaxValue(int value) {
    ProgressBar->setMaximum(value);
}

int TF_gaugeForm::Progress() const {
    return ProgressBar->value();
}

void TF_gaugeForm::SetProgress(int value) {
    if (ProgressBar->maximum() > 0) ProgressBar->setValue(value);
}

void TF_gaugeForm::showEvent(QShowEvent* event) {
    if (!cursorSet_) QApplication::setOverrideCursor(Qt::WaitCursor);
    cursorSet_ = true;
    QWidget::showEvent(event);
}

void TF_gaugeForm::closeEvent(QCloseEvent* event) {
    DoCloseQuery = true;
    if (cursorSet_) QApplication::restoreOverrideCursor();
    cursorSet_ = false;
    event->accept();
}

namespace {
class GaugeWindow : public ProgressWindow {
public:
    explicit GaugeWindow(const ProgressWindowRequest& request) {
        form_.setWindowTitle(QString::fromStdString(request.caption));
        form_.SetMaxValue(request.maximum);
        if (request.left >= 0 && request.top >= 0) form_.move(request.left, request.top);
        form_.show();
        QApplication::processEvents();
    }
    void SetProgress(int value) override { form_.SetProgress(value); }

private:
    TF_gaugeForm form_;
};
} // namespace

std::unique_ptr<ProgressWindow> ShowGaugeWindow(const ProgressWindowRequest& request) {
    return std::make_unique<GaugeWindow>(request);
}

// ---- Dialogs with an OK flag ----

void OkFlagDialog::showEvent(QShowEvent* event) {
    OK = false;
    QDialog::showEvent(event);
}

void OkFlagDialog::confirm() {
    OK = true;
    accept();
}

void OkFlagDialog::leave() {
    OK = false;
    reject();
}

// ---- Login dialog ----

TFVybBase::TFVybBase(QWidget* parent) : OkFlagDialog(parent) {
    setObjectName("FVybBase");
    setWindowTitle(QStringLiteral("Vyběr database LHP :"));
    resize(544, 184);
    auto* grid = new QGridLayout(this);
    int row = 0;
    for (auto [caption, edit, name] :
         {std::tuple{"ALIAS :", &EAlias, "EAlias"}, std::tuple{"USER NAME :", &EUserName, "EUserName"},
          std::tuple{"PASSWORD :", &EPassword, "EPassword"}}) {
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        boldFont(label);
        *edit = new QLineEdit(this);
        (*edit)->setObjectName(name);
        (*edit)->setFrame(false);
        boldFont(*edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(*edit, row++, 1);
    }
    EPassword->setEchoMode(QLineEdit::Password);
    ButOK = new QPushButton(QStringLiteral("OK"), this);
    ButStorno = new QPushButton(QStringLiteral("Storno"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButOK);
    buttons->addWidget(ButStorno);
    grid->addLayout(buttons, row, 0, 1, 2);
    connect(ButOK, &QPushButton::clicked, this, [this] { ButOKClick(); });
    connect(ButStorno, &QPushButton::clicked, this, [this] { ButStornoClick(); });
}

// ---- Input dialog ----

TFdotazZad::TFdotazZad(QWidget* parent) : OkFlagDialog(parent) {
    setObjectName("FdotazZad");
    setFixedSize(505, 183);
    boldFont(this);
    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::Box);
    auto* outer = new QVBoxLayout(this);
    auto* inner = new QVBoxLayout(Bevel1);
    Label1 = new QLabel(Bevel1);
    Label2 = new QLabel(Bevel1);
    Edit1 = new QLineEdit(Bevel1);
    Label3 = new QLabel(Bevel1);
    Label4 = new QLabel(Bevel1);
    Edit2 = new QLineEdit(Bevel1);
    CheckBox1 = new QCheckBox(Bevel1);
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label1, Label2, Edit1, Label3, Label4, Edit2, CheckBox1})
        inner->addWidget(w);
    outer->addWidget(Bevel1);
    OKBtn = new QPushButton(QStringLiteral("Aplikuj"), this);
    CancelBtn = new QPushButton(QStringLiteral("Storno"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    outer->addLayout(buttons);
    CancelBtn->setDefault(true);
    CancelBtn->setFocus();
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    if (QScreen* screen = QApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

// ---- Table window ----

TTabulkaForm::TTabulkaForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TabulkaForm");
    setWindowTitle(QStringLiteral("Tabulka"));
    resize(420, 320);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    DBGrid1 = new QTableView(this);
    layout->addWidget(Label1);
    layout->addWidget(DBGrid1);
}

TTabulkaForm::~TTabulkaForm() {
    DBGrid1->setModel(nullptr);
}

void TTabulkaForm::SetTable(db::Table* table) {
    DBGrid1->setModel(nullptr);
    model_ = std::make_unique<TabulkaGridModel>(table);
    DBGrid1->setModel(model_.get());
    // Leaving the row being entered before it is whole stores nothing yet: the planner hears so,
    // and the current cell goes back to the row's first empty field, so that what is typed next
    // goes there and not into a stored record (Tab from the last field wraps to the first row).
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                if (!previous.isValid() || previous.row() != model_->heldRow() ||
                    current.row() == previous.row() || model_->firstMissingField() < 0)
                    return;
                // After the view has finished its move (it may open an editor on the new cell).
                QTimer::singleShot(0, this, [this] { ReturnToHeldRow(); });
            });
}

void TTabulkaForm::ReturnToHeldRow() {
    const int field = model_ ? model_->firstMissingField() : -1;
    if (field < 0) return;
    // An editor opened on the cell left to: closed without storing what it holds.
    const QModelIndex current = DBGrid1->currentIndex();
    if (QWidget* editor = current.isValid() ? DBGrid1->indexWidget(current) : nullptr)
        emit DBGrid1->itemDelegateForIndex(current)->closeEditor(editor, QAbstractItemDelegate::NoHint);
    DBGrid1->setCurrentIndex(model_->index(model_->heldRow(), field));
    dialogs().showMessage(sources_messages::TableRowIncomplete(model_->missingFields()));
}

void TTabulkaForm::done(int result) {
    // A cell still being edited is stored as the grid stores a cell left.
    const QModelIndex current = DBGrid1->currentIndex();
    if (QWidget* editor = current.isValid() ? DBGrid1->indexWidget(current) : nullptr) {
        emit DBGrid1->itemDelegateForIndex(current)->commitData(editor);
        emit DBGrid1->itemDelegateForIndex(current)->closeEditor(editor);
    }
    if (model_) {
        // A row begun but not whole is not stored, and the user is told so; the rest is written
        // now, not only when the table is closed.
        if (std::string missing = model_->dropHeldRow(); !missing.empty())
            dialogs().showMessage(sources_messages::TableRowWithoutKey(missing));
        model_->write();
    }
    QDialog::done(result);
}

void ShowTabulkaForm(db::Table& table, const std::string& label) {
    TTabulkaForm form(QApplication::activeWindow());
    form.Label1->setText(q(label));
    form.SetTable(&table);
    form.exec();
}

} // namespace ruxa
