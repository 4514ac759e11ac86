#pragma once
// The Word export's forms: the settings form TFWordOle, the progress box TFInfo with its cancel
// button, and registerDocumentExport(), which puts the export on the shell's port. The forms
// show and edit the WordExport's settings (not owned); the export object lives for the program.

#include <QDialog>

#include "export/word_export.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace ruxa {

class TFInfo : public QDialog, public WordProgressBox {
    Q_OBJECT
public:
    explicit TFInfo(QWidget* parent = nullptr);
    void setLabel1(const std::string& text) override;
    void setLabel2(const std::string& text) override;
    void show() override;
    void close() override;
    void BitBtn1Click();

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QPushButton* BitBtn1;
};

class TFWordOle : public QDialog {
    Q_OBJECT
public:
    explicit TFWordOle(WordExport& exportRun, QWidget* parent = nullptr);
    void BitBtn1Click(); // check every item
    void BitBtn2Click(); // uncheck every item
    void BBSaveClick();  // store the settings in Ruxa.ini

    QPushButton* BitBtn3;
    QCheckBox* CheckBox1;
    QListWidget* CheckListBox1;
    QLabel* Label1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QLabel* LabWVersion;
    QCheckBox* CBVisible;
    QPushButton* BBSave;

private:
    void fromSettings();
    WordExport& export_;
};

// Registers the document export with the shell (the menu's "Dokumenty Word" and "Nastavení").
void registerDocumentExport();

} // namespace ruxa
