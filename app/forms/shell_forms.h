#pragma once
// The shell's small long-lived windows: the hidden global form, the progress window, the version
// box and the options form of the computation.

#include <QDialog>
#include <QWidget>

#include "state/forms/form_kit.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ruxa {

// The hidden global form: holds the databases; its end is the end of the run.
class TFRuxaGlo : public QWidget {
    Q_OBJECT
public:
    TFRuxaGlo();
    ~TFRuxaGlo() override;
    // The main window is closing: nothing is done at that moment.
    void FormClose() {}

private:
    ComponentEntry entry_;
};

// The progress window of the computation.
class TFHlaska1 : public QWidget {
    Q_OBJECT
public:
    TFHlaska1();

    QLabel* Label1;
    QProgressBar* Gauge1;
    QLineEdit* Edit1;
    QLabel* LSKurou;
    QPushButton* BitBtn1;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    ComponentEntry entry_;
};

// The version box.
class TFRuxaVer : public QDialog {
    Q_OBJECT
public:
    TFRuxaVer();
    QLabel* Label2;
    QPushButton* BitBtn1;

protected:
    void showEvent(QShowEvent* e) override;

private:
    ComponentEntry entry_;
};

// The options form of the computation; its boxes mirror the shell's option boxes.
class TFNastVyp : public QDialog {
    Q_OBJECT
public:
    TFNastVyp();
    // Sets the boxes from the shell's option boxes.
    void loadBoxes();

    QCheckBox* CBOdkor;
    QCheckBox* CBDoRTF;
    QCheckBox* CBDoExceku;
    QCheckBox* CB32eInd;
    QCheckBox* CBSouse;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    ComponentEntry entry_;
};

} // namespace ruxa
