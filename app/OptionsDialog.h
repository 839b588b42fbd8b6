#pragma once
// The options dialog behind the window menu: which files a run reads (file extensions,
// whole files without the start marker) and which it leaves out (exclude patterns).

#include "app/Settings.h"

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

class TfrmOptions : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOptions(QWidget* parent = nullptr);

    // Shows Extensions, WholeFile and Exclude of Settings.
    void SetOptions(const TSettings& settings);
    // Stores the values shown into Extensions, WholeFile and Exclude of Settings.
    void GetOptions(TSettings& settings) const;

    QLineEdit* ExtensionsEdit() const { return edtExtensions_; }
    QCheckBox* WholeFileBox() const { return chkWholeFile_; }
    QLineEdit* ExcludeEdit() const { return edtExclude_; }
    QDialogButtonBox* Buttons() const { return buttons_; }

    // Closes the dialog only when the extensions name valid endings; otherwise warns
    // and leaves it open for a correction.
    void accept() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void RetranslateUi();

    QLabel* lblExtensions_;
    QLineEdit* edtExtensions_;
    QCheckBox* chkWholeFile_;
    QLabel* lblExclude_;
    QLineEdit* edtExclude_;
    QLabel* lblExcludeHint_;
    QDialogButtonBox* buttons_;
};

// Opens the dialog on Settings; true when the user accepted, and Settings then holds
// the new values.
bool EditSourceOptions(QWidget* parent, TSettings& settings);
