/*
 * Shows printed output as it arrives in a rich-text window and lets the user open, save, search
 * and re-code it. TMemoFormDevice is the drawing side: it creates a TStdtxtForm and passes its
 * writes on, while the form gathers an unfinished line in CurrentLine and rewrites the last block
 * until the line ends. The two refer to each other through Form and Device, and whichever goes
 * first has to break the link. Busy, set by BeginDraw and cleared by EndDraw, makes the window
 * refuse to close in between.
 */
#include "render/forms/listing_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include "framework/kadex_classes.h"
#include "framework/object_handles.h"
#include "platform/dialogs.h"
#include "platform/file_rewrite.h"
#include "platform/files.h"
#include "platform/rich_text.h"
#include "platform/text.h"
#include "render/code_pages.h"
#include "render/qt/canvas.h"
#include "render/qt/universal_interpret.h"
#include "render/render_messages.h"

namespace ruxa {

namespace {

// The two helpers below convert at the border to Qt: strings are UTF-8 outside it. Passing the
// length keeps text with embedded zero bytes whole.
QString q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
std::string s(const QString& text) {
    QByteArray b = text.toUtf8();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

// Names the answers of GuessCodePage for the ed_cp field, including 2 for text without bytes above
// 128 and 3 for an undecided guess.
QString codePageName(int32_t cp) {
    switch (cp) {
    case 1250:
        return QStringLiteral("Windows");
    case 852:
        return QStringLiteral("Latin 2");
    case 1:
        return QStringLiteral("Kameníci");
    case 2:
        return QStringLiteral("IBM");
    case 3:
        return QStringLiteral("několik");
    default:
        return QStringLiteral("unknown");
    }
}

// The selected text with its line breaks as "\n": Qt separates the selected lines with U+2029,
// which no code page has.
std::string selectionText(const QTextCursor& cursor) {
    return s(cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
}

QAction* toolAction(QToolBar* bar, const char* caption, const char* hint, void (TStdtxtForm::*handler)(),
                    TStdtxtForm* form) {
    auto* action = new QAction(QString::fromUtf8(caption), form);
    action->setToolTip(QString::fromUtf8(hint));
    action->setStatusTip(QString::fromUtf8(hint));
    // The form is the context object of the connection, so the connection ends with the form and
    // the handler cannot run on a destroyed window.
    QObject::connect(action, &QAction::triggered, form, [form, handler] { (form->*handler)(); });
    bar->addAction(action);
    return action;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TStdtxtForm

TStdtxtForm::TStdtxtForm(QWidget* parent) : QMainWindow(parent) {
    // Qt deletes the window after an accepted close, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setGeometry(348, 181, 508, 377);
    RichEdit = new QTextEdit(this);
    RichEdit->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit->setAcceptRichText(true);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(13);
    RichEdit->setFont(font);
    setCentralWidget(RichEdit);
    statusBar();

    auto* bar1 = addToolBar(QStringLiteral("ToolBar1"));
    Open = toolAction(bar1, "Otevřít", "Otevření souboru", &TStdtxtForm::OpenExecute, this);
    Save = toolAction(bar1, "Uložit", "Uložení do souboru", &TStdtxtForm::SaveExecute, this);
    FindText = toolAction(bar1, "Najít text", "Vyhledání textu", &TStdtxtForm::FindTextExecute, this);
    SetFont = toolAction(bar1, "Změna písma", "Nastavení písma", &TStdtxtForm::SetFontExecute, this);
    bar1->addSeparator();
    Abort = toolAction(bar1, "Přerušit", "Přerušení výpisu", &TStdtxtForm::AbortExecute, this);
    // Replaces the tool tip that toolAction set; the status tip keeps the longer wording.
    Abort->setToolTip(QStringLiteral("Přerušit výpis"));
    bar1->addSeparator();
    CloseForm = toolAction(bar1, "Zavřít", "Zavření formuláře", &TStdtxtForm::CloseFormExecute, this);
    ToolButton6 = new QToolButton(this);
    ToolButton6->setText(QStringLiteral("CP"));
    connect(ToolButton6, &QToolButton::clicked, this, [this] { ToolButton6Click(); });
    bar1->addWidget(ToolButton6);

    auto* bar2 = addToolBar(QStringLiteral("ToolBar2"));
    cb_WrapLines = new QCheckBox(QStringLiteral("Zalamovat řádky"), this);
    connect(cb_WrapLines, &QCheckBox::toggled, this, [this](bool on) { SetWrapLines(on); });
    bar2->addWidget(cb_WrapLines);
    ed_cp = new QLineEdit(this);
    b_cp = new QPushButton(QStringLiteral("CP"), this);
    connect(b_cp, &QPushButton::clicked, this, [this] { b_cpClick(); });
    cb_cp = new QCheckBox(QStringLiteral("výběr"), this);
    b_Translate = new QPushButton(QStringLiteral("česky"), this);
    connect(b_Translate, &QPushButton::clicked, this, [this] { b_TranslateClick(); });
    for (QWidget* w : {static_cast<QWidget*>(ed_cp), static_cast<QWidget*>(b_cp),
                       static_cast<QWidget*>(cb_cp), static_cast<QWidget*>(b_Translate)})
        cpTools_.push_back(bar2->addWidget(w));
    // The code-page tools start hidden; ToolButton6 toggles them.
    for (QAction* a : cpTools_) a->setVisible(false);

    // This fires for changes made by code as well as by typing, which is why loading resets
    // Modified only after the editor is filled.
    connect(RichEdit, &QTextEdit::textChanged, this, [this] { Modified = true; });
    connect(RichEdit, &QTextEdit::cursorPositionChanged, this, [this] { RichEditSelectionChange(); });
    connect(RichEdit, &QTextEdit::selectionChanged, this, [this] { RichEditSelectionChange(); });

    // Both choosers are function members that the execute methods call, so they can be replaced
    // without touching the rest. An empty path means that the user cancelled.
    openFileChooser = [this](const std::string& folder) {
        return s(QFileDialog::getOpenFileName(this, QString(), q(folder),
                                              QStringLiteral("Text, RTF (*.txt *.rtf *.TXT *.RTF)")));
    };
    saveFileChooser = [this](const std::string& folder, int& filterIndex) {
        QFileDialog dialog(this, QStringLiteral("Uložení protokolu do souboru"), q(folder));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        QStringList filters{QStringLiteral("textový soubor (*.txt *.TXT)"),
                            QStringLiteral("RTF soubor (*.rtf *.RTF)")};
        dialog.setNameFilters(filters);
        dialog.setDefaultSuffix(QStringLiteral("txt"));
        // The default extension follows the file type chosen.
        connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& f) {
            dialog.setDefaultSuffix(f == filters[1] ? QStringLiteral("rtf") : QStringLiteral("txt"));
        });
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
        filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
        return s(dialog.selectedFiles().front());
    };
    show();
}

TStdtxtForm::~TStdtxtForm() = default;

// Selects from the end of the document back to the start of its last block, then inserts over that
// selection. The whole block therefore takes the current TextColor, not only the new part.
void TStdtxtForm::replaceLastLine(const std::string& text) {
    QTextCursor cursor(RichEdit->document());
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setForeground(QBrush(qColorOf(TextColor)));
    cursor.insertText(q(text), format);
}

// CurrentLine holds all of the unfinished line, since the last block is replaced as a whole: "ab"
// followed by "cd" first shows "ab" and then "abcd".
void TStdtxtForm::AppendText(const std::string& text) {
    CurrentLine += text;
    replaceLastLine(CurrentLine);
    Modified = true;
}

void TStdtxtForm::AppendLine(const std::string& text) {
    AppendText(text);
    // Cleared before the new block is begun, so that the next AppendText starts a line of its own.
    // The single space inserted below carries the text colour and is overwritten by that next
    // text.
    CurrentLine.clear();
    QTextCursor cursor(RichEdit->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(QBrush(qColorOf(TextColor)));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral(" "), format);
    RichEdit->setTextCursor(cursor);
    RichEdit->ensureCursorVisible();
}

void TStdtxtForm::SetTextColor(int32_t color) {
    if (color == TextColor) return;
    // Stored first because replaceLastLine reads the colour from this field.
    TextColor = color;
    QTextCursor cursor(RichEdit->document());
    cursor.movePosition(QTextCursor::End);
    QString last = cursor.block().text();
    // An empty document has no line to rewrite, so the colour is only set as the format for text
    // to come.
    if (RichEdit->document()->isEmpty()) {
        QTextCharFormat format;
        format.setForeground(QBrush(qColorOf(color)));
        RichEdit->setCurrentCharFormat(format);
        return;
    }
    // The last line and what follows take the new colour.
    replaceLastLine(s(last));
}

void TStdtxtForm::SetBusy() {
    // Set before the messages are processed, so that a close request handled among them is already
    // refused.
    Busy = true;
    dialogs().processMessages();
}

void TStdtxtForm::ClearBusy() {
    Busy = false;
}

void TStdtxtForm::ClearText() {
    RichEdit->clear();
    // Without this the next AppendText would bring the cleared part of the line back.
    CurrentLine.clear();
}

std::string TStdtxtForm::PlainText() const {
    return s(RichEdit->document()->toPlainText());
}

// Walks the blocks and, within each, the fragments of uniform format, giving one paragraph per
// block and one run per fragment. The result is what the RTF writer gets.
RichDocument TStdtxtForm::Document() const {
    RichDocument doc;
    // Adding 0.5 rounds to whole points: 9.75 becomes 10. A font set in pixels, as in the
    // constructor, reports -1 as its point size; that gives -0.5, cut to 0, so the fallback of 10
    // applies.
    int32_t defaultSize = static_cast<int32_t>(RichEdit->font().pointSizeF() + 0.5);
    if (defaultSize <= 0) defaultSize = 10;
    for (QTextBlock block = RichEdit->document()->begin(); block.isValid(); block = block.next()) {
        RichParagraph& p = doc.paragraphs.emplace_back();
        p.centred = (block.blockFormat().alignment() & Qt::AlignHCenter) != 0;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            QTextCharFormat f = fragment.charFormat();
            RichRun run;
            run.text = s(fragment.text());
            run.bold = f.fontWeight() >= QFont::Bold;
            run.underline = f.fontUnderline();
            double size = f.fontPointSize();
            // Qt reports 0 for a fragment without a point size of its own; such a run takes the
            // default.
            run.fontSize = size > 0 ? static_cast<int32_t>(size + 0.5) : defaultSize;
            if (f.foreground().style() != Qt::NoBrush) run.color = colorOf(f.foreground().color());
            p.runs.push_back(std::move(run));
        }
    }
    return doc;
}

// The file is read and, if it is RTF, parsed before the editor is touched, so a failed load leaves
// the current text, LastFolder and Modified as they were.
bool TStdtxtForm::LoadFromFile(const std::string& path) {
    std::optional<std::string> bytes = tryReadFile(path);
    if (!bytes) {
        dialogs().showMessage(render_messages::ListingCannotReadText(path));
        return false;
    }
    if (LooksLikeRtf(*bytes)) {
        RichDocument doc;
        if (!ReadOwnRtf(*bytes, doc)) {
            dialogs().showMessage(render_messages::ListingForeignRtfText(path));
            return false;
        }
        RichEdit->clear();
        QTextCursor cursor(RichEdit->document());
        bool first = true;
        for (const RichParagraph& p : doc.paragraphs) {
            // A cleared document already has one block, which takes the first paragraph. Inserting
            // a block for that one too would put an empty line at the top.
            if (!first) cursor.insertBlock();
            first = false;
            QTextBlockFormat bf;
            // Left alignment is set explicitly, because a new block otherwise inherits the
            // alignment of the one before and would stay centred.
            bf.setAlignment(p.centred ? Qt::AlignHCenter : Qt::AlignLeft);
            cursor.setBlockFormat(bf);
            for (const RichRun& r : p.runs) {
                QTextCharFormat f;
                f.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
                f.setFontUnderline(r.underline);
                f.setFontPointSize(r.fontSize);
                // A negative colour means that the run names none, and the text keeps the default
                // one.
                if (r.color >= 0) f.setForeground(QBrush(qColorOf(r.color)));
                cursor.insertText(q(r.text), f);
            }
        }
    } else {
        // The editor holds line ends as a single newline; SaveToFile turns them back into CR LF.
        std::string text = replaceAll(ListingBytesToText(*bytes), "\r\n", "\n");
        RichEdit->setPlainText(q(text));
    }
    LastFolder = extractFileDir(path);
    // Has to come last, since filling the editor has just set the flag through textChanged.
    Modified = false;
    return true;
}

bool TStdtxtForm::SaveToFile(const std::string& path) {
    std::string content;
    // The extension alone decides the format: .txt in any letter case gives plain cp1250 bytes,
    // and every other extension gives RTF.
    if (upperAscii(extractFileExt(path)) == ".TXT")
        content = ListingTextToBytes(replaceAll(PlainText(), "\n", "\r\n"));
    else
        content = WriteRtf(Document());
    // A failed write is reported and leaves Modified set, so the question about unsaved text still
    // comes up on close.
    try {
        writeFileAtomic(path, content);
    } catch (const std::exception& ex) {
        dialogs().showMessage(ex.what());
        return false;
    }
    LastFolder = extractFileDir(path);
    Modified = false;
    return true;
}

void TStdtxtForm::OpenExecute() {
    // The question comes before the file is chosen, as a successful load replaces the text.
    if (Modified && render_messages::AskYesNo(render_messages::ListingModifiedQuestion())) SaveExecute();
    std::string path = openFileChooser ? openFileChooser(LastFolder) : std::string();
    if (!path.empty()) LoadFromFile(path);
}

void TStdtxtForm::SaveExecute() {
    int filterIndex = 0;
    std::string path = saveFileChooser ? saveFileChooser(LastFolder, filterIndex) : std::string();
    if (!path.empty()) SaveToFile(path);
}

void TStdtxtForm::FindTextExecute() {
    bool ok = false;
    QString text = QInputDialog::getText(this, QStringLiteral("Najít text"), QString(), QLineEdit::Normal,
                                         QString(), &ok);
    if (ok && !text.isEmpty()) FindDialogFind(s(text));
}

// Searches forward from the cursor without wrapping round, so text that stands only before the
// cursor is reported as not found. A match becomes the selection, and the next search goes on from
// there.
bool TStdtxtForm::FindDialogFind(const std::string& text) {
    QTextDocument* doc = RichEdit->document();
    int from = RichEdit->textCursor().position() + 1;
    QTextCursor found = doc->find(q(text), from);
    if (found.isNull()) {
        dialogs().showMessage(render_messages::ListingTextNotFoundText(text));
        return false;
    }
    RichEdit->setTextCursor(found);
    RichEdit->ensureCursorVisible();
    RichEdit->setFocus();
    return true;
}

void TStdtxtForm::SetFontExecute() {
    bool ok = false;
    QFont font = QFontDialog::getFont(&ok, RichEdit->font(), this);
    // Changes the editor's base font; fragments with a size or weight of their own keep it.
    if (ok) RichEdit->setFont(font);
}

// Only asks for the stop by setting a flag on the interpreters found among the device's owners.
// The two classes are looked up separately, and the closing lines are written only when a
// TInterpret is found. Without a device there is nothing to stop.
void TStdtxtForm::AbortExecute() {
    if (!Device) return;
    try {
        if (auto* run =
                dynamic_cast<TUniversalInterpret*>(Device->OwnerOfClass(TUniversalInterpret::StaticClass())))
            run->SetBreakWork(true);
        if (auto* interpret = dynamic_cast<TInterpret*>(Device->OwnerOfClass(TInterpret::StaticClass()))) {
            interpret->SetBreakWork(true);
            AppendLine(render_messages::ListingAbortedLine());
            AppendLine("  ");
        }
    } catch (...) {
    }
}

void TStdtxtForm::SetWrapLines(bool wrap) {
    // setChecked emits toggled, which calls this method again. By then the box already agrees with
    // wrap, so the comparison ends the recursion after one round.
    if (cb_WrapLines->isChecked() != wrap) cb_WrapLines->setChecked(wrap);
    RichEdit->setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void TStdtxtForm::RichEditSelectionChange() {
    QTextCursor c = RichEdit->textCursor();
    // The character count includes the final block separator, so 1 is taken off: an empty document
    // shows "0/0 - 0/0". Lines and columns are counted from 0.
    int length = RichEdit->document()->characterCount() - 1;
    statusBar()->showMessage(QString::number(c.blockNumber()) + "/" + QString::number(c.positionInBlock()) +
                             " - " + QString::number(c.position()) + "/" + QString::number(length));
}

void TStdtxtForm::ToolButton6Click() {
    // The tool bar shows and hides its widgets through their actions.
    for (QAction* a : cpTools_) a->setVisible(!a->isVisible());
}

void TStdtxtForm::b_cpClick() {
    // The guess works on bytes, so the text is turned back into cp1250 first. The check box limits
    // it to the selection.
    std::string text = cb_cp->isChecked() ? selectionText(RichEdit->textCursor()) : PlainText();
    ed_cp->setText(codePageName(GuessCodePage(ListingTextToBytes(text))));
}

void TStdtxtForm::b_TranslateClick() {
    QTextCursor cursor = RichEdit->textCursor();
    std::string bytes = ListingTextToBytes(selectionText(cursor));
    int32_t guess = GuessCodePage(bytes);
    // An undecided guess is accepted only if every byte above 128 fits cp852. An empty selection
    // gives 2 and changes nothing. The inserted text replaces the selection.
    if (guess == 852 || (guess == 3 && IsCp852Text(bytes)))
        cursor.insertText(q(ListingBytesToText(Cp852ToCp1250(bytes))));
}

void TStdtxtForm::closeEvent(QCloseEvent* event) {
    // A window whose flags change is hidden by Qt; it is shown again, so that a refused close
    // leaves it (and its abort button) on the screen.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    if (shown && !isVisible()) show();
    // Pending messages run before Busy is tested, so a drawing that ends among them no longer
    // blocks the close.
    dialogs().processMessages();
    if (Busy) {
        event->ignore();
        return;
    }
    if (Modified && render_messages::AskYesNo(render_messages::ListingModifiedQuestion())) SaveExecute();
    // Tells the device's destructor that the window is already going, so it leaves Busy alone.
    Closing = true;
    event->accept();
    dialogs().processMessages();
    // Device is read only after the messages have run, because one of them may have freed the
    // device and cleared the link. The link is then cleared before the delete, so nothing can
    // reach the device through the window while it is being destroyed.
    if (TMemoFormDevice* device = Device) {
        Device = nullptr;
        try {
            delete device;
        } catch (...) {
        }
    }
}

// ---------------------------------------------------------------------------------------------
// TMemoFormDevice

RUXA_DEFINE_CLASS(TMemoFormDevice, TDevice, "Devices")

void TMemoFormDevice::DeclareProperties(ClassBuilder& b) {
    b.Integer("Left", &TMemoFormDevice::GetLeft, &TMemoFormDevice::SetLeft).NotStored();
    b.Integer("Top", &TMemoFormDevice::GetTop, &TMemoFormDevice::SetTop).NotStored();
    b.Integer("Width", &TMemoFormDevice::GetWidth, &TMemoFormDevice::SetWidth).NotStored();
    b.Integer("Height", &TMemoFormDevice::GetHeight, &TMemoFormDevice::SetHeight).NotStored();
    b.String("Caption", &TMemoFormDevice::GetCaption, &TMemoFormDevice::SetCaption).NotStored();
}

TMemoFormDevice::TMemoFormDevice() {
    Form = new TStdtxtForm;
    Form->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Changing a window flag hides the window, so it has to be shown again after the constructor's
    // own show. It stays on top until closeEvent drops the flag.
    Form->show();
    // The link back lets the window stop the drawing and free this device when it closes.
    Form->Device = this;
}

TMemoFormDevice::~TMemoFormDevice() {
    // The window no longer links this device, also when it is freed during the window's own
    // close: the close must not free it again. A window that stays open is no longer busy: no
    // drawing of this device can end any more, and the window must still be able to close.
    if (Form) {
        if (Form->Device == this) Form->Device = nullptr;
        if (!Form->Closing) Form->ClearBusy();
    }
    PostTo(3, nullptr, nullptr);
    // The message loop runs once more: nothing handled there may find this device by its handle.
    ReleaseHandle(this);
    dialogs().processMessages();
}

// Text written without a window is dropped, and an exception from the editor is swallowed, so
// output trouble does not interrupt the drawing. WriteLn behaves the same way.
void TMemoFormDevice::Write(const std::string& text) {
    if (!Form) return;
    try {
        Form->AppendText(text);
    } catch (...) {
    }
}

void TMemoFormDevice::WriteLn(const std::string& text) {
    if (!Form) return;
    try {
        Form->AppendLine(text);
    } catch (...) {
    }
}

int32_t TMemoFormDevice::GetTextColor() {
    return Form ? Form->TextColor : 0;
}

void TMemoFormDevice::SetTextColor(int32_t color) {
    // An unchanged colour is filtered out here, which spares rewriting the last line.
    if (Form && color != Form->TextColor) Form->SetTextColor(color);
}

void TMemoFormDevice::Clear() {
    if (Form) Form->ClearText();
}

// Has to be paired with EndDraw: until then the window refuses to close, unless this device is
// destroyed first, which also clears the flag.
void TMemoFormDevice::BeginDraw() {
    if (Form) Form->SetBusy();
}

void TMemoFormDevice::EndDraw() {
    if (Form) Form->ClearBusy();
}

void TMemoFormDevice::SetVisible(bool visible) {
    if (Form) Form->setVisible(visible);
}

void TMemoFormDevice::SetCaption(const std::string& caption) {
    if (Form) Form->setWindowTitle(q(caption));
}

std::string TMemoFormDevice::GetCaption() const {
    return Form ? s(Form->windowTitle()) : std::string();
}

// The four getters answer -1 when there is no window, and the setters then do nothing. Left and
// Top include the window frame, while Width and Height measure the inside without it.
int32_t TMemoFormDevice::GetLeft() const {
    return Form ? Form->x() : -1;
}
int32_t TMemoFormDevice::GetTop() const {
    return Form ? Form->y() : -1;
}
int32_t TMemoFormDevice::GetWidth() const {
    return Form ? Form->width() : -1;
}
int32_t TMemoFormDevice::GetHeight() const {
    return Form ? Form->height() : -1;
}
void TMemoFormDevice::SetLeft(int32_t v) {
    // Qt moves and resizes by pairs of values, so each setter reads the other value back from the
    // window and passes it on unchanged.
    if (Form) Form->move(v, Form->y());
}
void TMemoFormDevice::SetTop(int32_t v) {
    if (Form) Form->move(Form->x(), v);
}
void TMemoFormDevice::SetWidth(int32_t v) {
    if (Form) Form->resize(v, Form->height());
}
void TMemoFormDevice::SetHeight(int32_t v) {
    if (Form) Form->resize(Form->width(), v);
}

void registerRenderFormsClasses() {
    // The flag makes repeated calls harmless: the class is registered on the first call only.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterKadexClass(TMemoFormDevice::StaticClass());
}

} // namespace ruxa
