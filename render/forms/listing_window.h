#pragma once
// The listing window and its device. TStdtxtForm is a rich-text window with a tool bar: open a
// .txt file or an .rtf file that this program wrote, save as plain text (cp1250) or RTF, find,
// change the font, wrap lines, break the rendering run that writes into it, close, and two
// code-page tools. TMemoFormDevice writes lines into it. The window belongs to the application
// and frees itself when closed, freeing its device with it; a device destroyed elsewhere, even in
// the middle of a drawing, leaves the window open with its text and free to close. Everything the
// window says or asks goes through the dialogs port.

#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/qt/devices.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QToolButton;

namespace ruxa {

class TMemoFormDevice;
struct RichDocument;

class TStdtxtForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TStdtxtForm(QWidget* parent = nullptr);
    ~TStdtxtForm() override;

    void AppendText(const std::string& text);
    // AppendText, then a new last line that the next AppendText replaces.
    void AppendLine(const std::string& text);
    void SetTextColor(int32_t color);
    void SetBusy();
    void ClearBusy();
    // Empties the text and the current line.
    void ClearText();

    void OpenExecute();
    void SaveExecute();
    void FindTextExecute();
    void SetFontExecute();
    void AbortExecute();
    void CloseFormExecute() { close(); }
    // From the caret + 1 to the end, ignoring case; "Text ... Nenalezen !" when not found.
    bool FindDialogFind(const std::string& text);
    void SetWrapLines(bool wrap);
    void ToolButton6Click();
    void b_cpClick();
    void b_TranslateClick();

    // Loads a .txt (cp1250) or an .rtf that WriteRtf wrote; false with a message otherwise.
    bool LoadFromFile(const std::string& path);
    // Plain cp1250 text when the extension is .txt in any case, else RTF; false with a message.
    bool SaveToFile(const std::string& path);
    // The text, lines joined by "\n".
    std::string PlainText() const;
    // The text as paragraphs of coloured runs.
    RichDocument Document() const;

    // The file the open and save actions use; an empty name cancels. The save chooser also gets
    // and may change the filter index (0 text, 1 RTF). Both default to file dialogs.
    std::function<std::string(const std::string& folder)> openFileChooser;
    std::function<std::string(const std::string& folder, int& filterIndex)> saveFileChooser;

    QTextEdit* RichEdit = nullptr;
    QCheckBox* cb_WrapLines = nullptr;
    QLineEdit* ed_cp = nullptr;
    QPushButton* b_cp = nullptr;
    QCheckBox* cb_cp = nullptr;
    QPushButton* b_Translate = nullptr;
    QAction *Open = nullptr, *Save = nullptr, *FindText = nullptr, *SetFont = nullptr, *Abort = nullptr,
            *CloseForm = nullptr;
    QToolButton* ToolButton6 = nullptr;

    bool Closing = false;
    bool Modified = false;
    int32_t TextColor = 0;
    std::string CurrentLine;
    bool Busy = false;
    TMemoFormDevice* Device = nullptr; // not owned until the window closes
    std::string LastFolder;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void RichEditSelectionChange();
    void replaceLastLine(const std::string& text);
    std::vector<QAction*> cpTools_; // ed_cp, b_cp, cb_cp, b_Translate on the tool bar
};

class TMemoFormDevice : public TDevice {
    RUXA_CLASS(TMemoFormDevice)
    // The page and projection, then a new listing window that stays on top.
    TMemoFormDevice();
    ~TMemoFormDevice() override;

    void Write(const std::string& text) override;
    void WriteLn(const std::string& text) override;
    int32_t GetTextColor() override;
    void SetTextColor(int32_t color) override;
    void Clear() override;
    void BeginDraw() override;
    void EndDraw() override;
    void SetVisible(bool visible) override;
    void SetCaption(const std::string& caption) override;
    void UpdatePage() override {}

    TStdtxtForm* GetForm() const { return Form.data(); }
    int32_t GetLeft() const;
    int32_t GetTop() const;
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    void SetLeft(int32_t v);
    void SetTop(int32_t v);
    void SetWidth(int32_t v);
    void SetHeight(int32_t v);
    std::string GetCaption() const;

    QPointer<TStdtxtForm> Form;
};

// Registers the memo-form device.
void registerRenderFormsClasses();

} // namespace ruxa
