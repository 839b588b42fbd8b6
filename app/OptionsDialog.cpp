#include "app/OptionsDialog.h"

#include "settings/MessageBoxes.h"
#include "app/SourceOptions.h"

#include "texts/FormTexts.h"
#include "texts/PrjConst.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <stdexcept>

TfrmOptions::TfrmOptions(QWidget* parent)
    : QDialog(parent),
      lblExtensions_(new QLabel(this)),
      edtExtensions_(new QLineEdit(this)),
      chkWholeFile_(new QCheckBox(this)),
      lblExclude_(new QLabel(this)),
      edtExclude_(new QLineEdit(this)),
      lblExcludeHint_(new QLabel(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("frmOptions"));
    edtExtensions_->setObjectName(QStringLiteral("edtExtensions"));
    edtExtensions_->setPlaceholderText(QStringLiteral("pas,pp,inc,lpr,dpr,dpk"));
    chkWholeFile_->setObjectName(QStringLiteral("chkWholeFile"));
    edtExclude_->setObjectName(QStringLiteral("edtExclude"));
    edtExclude_->setPlaceholderText(QStringLiteral("backup/**;**/__history/**"));
    edtExclude_->setMinimumWidth(320);
    lblExtensions_->setBuddy(edtExtensions_);
    lblExclude_->setBuddy(edtExclude_);

    auto* form = new QFormLayout;
    form->addRow(lblExtensions_, edtExtensions_);
    form->addRow(QString(), chkWholeFile_);
    form->addRow(lblExclude_, edtExclude_);
    form->addRow(QString(), lblExcludeHint_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &TfrmOptions::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &TfrmOptions::reject);
    RetranslateUi();
}

void TfrmOptions::RetranslateUi()
{
    setWindowTitle(FormTexts::frmOptions());
    lblExtensions_->setText(FormTexts::lblExtensions());
    chkWholeFile_->setText(FormTexts::chkWholeFile());
    lblExclude_->setText(FormTexts::lblExclude());
    lblExcludeHint_->setText(FormTexts::lblExcludeHint());
}

void TfrmOptions::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    QDialog::changeEvent(event);
}

void TfrmOptions::SetOptions(const TSettings& settings)
{
    edtExtensions_->setText(settings.Extensions);
    chkWholeFile_->setChecked(settings.WholeFile);
    edtExclude_->setText(settings.Exclude);
}

void TfrmOptions::GetOptions(TSettings& settings) const
{
    settings.Extensions = edtExtensions_->text().trimmed();
    settings.WholeFile = chkWholeFile_->isChecked();
    settings.Exclude = edtExclude_->text().trimmed();
}

void TfrmOptions::accept()
{
    try {
        ExtensionList(edtExtensions_->text());
    } catch (const std::invalid_argument&) {
        MessageBoxes().Warning(this, SubstituteArgs(SUngueltigeEndungen(), {edtExtensions_->text()}));
        edtExtensions_->setFocus();
        return;
    }
    QDialog::accept();
}

bool EditSourceOptions(QWidget* parent, TSettings& settings)
{
    TfrmOptions dialog(parent);
    dialog.SetOptions(settings);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.GetOptions(settings);
    return true;
}
