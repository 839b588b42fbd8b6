// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options dialog behind the window menu: which files a run reads (file extensions,
// whole files without the start marker), which it leaves out (exclude patterns, what git
// ignores), and how it compares lines when the copies looked for were edited.
//
// Finding renamed identifiers or changed literals compares by tokens, and every option of
// edited copies reports every maximal run: while an option implies another, the implied
// box shows ticked and cannot be changed. What the user ticked there is kept, and is what
// the settings get.

#include "app/Settings.h"

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class TfrmOptions : public QDialog {
    Q_OBJECT
public:
    // The most changed lines the dialog offers to join runs across (a settings file may
    // hold more, which the dialog then keeps).
    static constexpr int MaxOfferedGapLines = 20;

    explicit TfrmOptions(QWidget* parent = nullptr);

    // Shows the dialog's options of Settings.
    void SetOptions(const TSettings& settings);
    // Stores the values shown into the dialog's options of Settings.
    void GetOptions(TSettings& settings) const;

    QLineEdit* ExtensionsEdit() const { return edtExtensions_; }
    QCheckBox* WholeFileBox() const { return chkWholeFile_; }
    QLineEdit* ExcludeEdit() const { return edtExclude_; }
    QCheckBox* GitignoreBox() const { return chkGitignore_; }
    QCheckBox* SkipCommentsBox() const { return chkSkipComments_; }
    QCheckBox* IgnoreIdentifiersBox() const { return chkIgnoreIdentifiers_; }
    QCheckBox* IgnoreLiteralsBox() const { return chkIgnoreLiterals_; }
    QSpinBox* MaxGapLinesBox() const { return spnMaxGapLines_; }
    QSpinBox* MinTokensBox() const { return spnMinTokens_; }
    QCheckBox* EveryRunBox() const { return chkEveryRun_; }
    QLabel* MaxGapLinesLabel() const { return lblMaxGapLines_; }
    QLabel* MinTokensLabel() const { return lblMinTokens_; }
    QDialogButtonBox* Buttons() const { return buttons_; }

    // Closes the dialog only when the extensions name valid endings; otherwise warns
    // and leaves it open for a correction.
    void accept() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void RetranslateUi();
    // Shows what the options imply, and the token default the search would take.
    void ShowImplied();

    QLabel* lblExtensions_;
    QLineEdit* edtExtensions_;
    QCheckBox* chkWholeFile_;
    QLabel* lblExclude_;
    QLineEdit* edtExclude_;
    QLabel* lblExcludeHint_;
    QCheckBox* chkGitignore_;
    QGroupBox* grpEdited_;
    QCheckBox* chkSkipComments_;
    QCheckBox* chkIgnoreIdentifiers_;
    QCheckBox* chkIgnoreLiterals_;
    QLabel* lblMaxGapLines_;
    QSpinBox* spnMaxGapLines_;
    QLabel* lblMaxGapLinesAfter_;
    QLabel* lblMinTokens_;
    QSpinBox* spnMinTokens_;
    QLabel* lblMinTokensAfter_;
    QCheckBox* chkEveryRun_;
    QDialogButtonBox* buttons_;
    // What the user ticked in the boxes that an option may imply.
    bool ownSkipComments_ = false;
    bool ownEveryRun_ = false;
};

// Opens the dialog on Settings; true when the user accepted, and Settings then holds
// the new values.
bool EditSourceOptions(QWidget* parent, TSettings& settings);
