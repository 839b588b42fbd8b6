// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OptionsDialog.h"

#include "settings/MessageBoxes.h"
#include "app/SourceOptions.h"

#include "texts/FormTexts.h"
#include "texts/PrjConst.h"

#include "engine/Search.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace {

// The most tokens the dialog offers as the fewest of a pair.
constexpr int MaxOfferedMinTokens = 100000;

// A sentence with a number in it, the spin box taking the place of its %d.
void SetSentence(QLabel* before, QLabel* after, const QString& text)
{
    // Splits the text at its first "%d" and skips those two characters: for "Join runs across %d
    // changed lines" the first label gets "Join runs across" and the second "changed lines".
    // Without "%d" the whole text goes to the first label and the second is emptied.
    const qsizetype at = text.indexOf(QStringLiteral("%d"));
    before->setText(at < 0 ? text : text.left(at).trimmed());
    after->setText(at < 0 ? QString() : text.mid(at + 2).trimmed());
    // A hidden label takes no room in the row, so a sentence that ends at its number leaves no gap
    // after the spin box.
    after->setVisible(!after->text().isEmpty());
}

// The row has no margins, so it lines up with the check boxes of the group, and the stretch keeps
// the three widgets together at the left. As buddy, the first label's mnemonic moves the focus to
// the spin box.
QWidget* SentenceRow(QLabel* before, QSpinBox* spin, QLabel* after, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(before);
    layout->addWidget(spin);
    layout->addWidget(after);
    layout->addStretch(1);
    before->setBuddy(spin);
    return row;
}

// A box that another option implies shows ticked and cannot be changed meanwhile; what
// the user ticked comes back when the implication ends.
void ShowImpliedBox(QCheckBox* box, bool implied, bool own)
{
    // The box is disabled before it is ticked, so the toggled handler in the constructor sees a
    // disabled box and does not record the implied tick as the user's own.
    if (implied) {
        box->setEnabled(false);
        box->setChecked(true);
    } else {
        // The user's value is restored while the box is still disabled, again without being
        // recorded; it equals the recorded value anyway.
        box->setChecked(own);
        box->setEnabled(true);
    }
}

} // namespace

// Every widget has this dialog or grpEdited_ as its parent, so Qt deletes them together with the
// dialog.
TfrmOptions::TfrmOptions(QWidget* parent)
    : QDialog(parent),
      lblExtensions_(new QLabel(this)),
      edtExtensions_(new QLineEdit(this)),
      chkWholeFile_(new QCheckBox(this)),
      lblExclude_(new QLabel(this)),
      edtExclude_(new QLineEdit(this)),
      lblExcludeHint_(new QLabel(this)),
      chkGitignore_(new QCheckBox(this)),
      grpEdited_(new QGroupBox(this)),
      chkSkipComments_(new QCheckBox(grpEdited_)),
      chkIgnoreIdentifiers_(new QCheckBox(grpEdited_)),
      chkIgnoreLiterals_(new QCheckBox(grpEdited_)),
      lblMaxGapLines_(new QLabel(grpEdited_)),
      spnMaxGapLines_(new QSpinBox(grpEdited_)),
      lblMaxGapLinesAfter_(new QLabel(grpEdited_)),
      lblMinTokens_(new QLabel(grpEdited_)),
      spnMinTokens_(new QSpinBox(grpEdited_)),
      lblMinTokensAfter_(new QLabel(grpEdited_)),
      chkEveryRun_(new QCheckBox(grpEdited_)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("frmOptions"));
    edtExtensions_->setObjectName(QStringLiteral("edtExtensions"));
    edtExtensions_->setPlaceholderText(QStringLiteral("pas,pp,inc,lpr,dpr,dpk"));
    chkWholeFile_->setObjectName(QStringLiteral("chkWholeFile"));
    edtExclude_->setObjectName(QStringLiteral("edtExclude"));
    edtExclude_->setPlaceholderText(QStringLiteral("backup/**;**/__history/**"));
    edtExclude_->setMinimumWidth(320);
    chkGitignore_->setObjectName(QStringLiteral("chkGitignore"));
    lblExtensions_->setBuddy(edtExtensions_);
    lblExclude_->setBuddy(edtExclude_);

    grpEdited_->setObjectName(QStringLiteral("grpEdited"));
    chkSkipComments_->setObjectName(QStringLiteral("chkSkipComments"));
    chkIgnoreIdentifiers_->setObjectName(QStringLiteral("chkIgnoreIdentifiers"));
    chkIgnoreLiterals_->setObjectName(QStringLiteral("chkIgnoreLiterals"));
    lblMaxGapLines_->setObjectName(QStringLiteral("lblMaxGapLines"));
    spnMaxGapLines_->setObjectName(QStringLiteral("spnMaxGapLines"));
    // SetOptions may raise this maximum for a larger value read from the settings.
    spnMaxGapLines_->setRange(0, MaxOfferedGapLines);
    lblMinTokens_->setObjectName(QStringLiteral("lblMinTokens"));
    spnMinTokens_->setObjectName(QStringLiteral("spnMinTokens"));
    // Its lowest value stands for the search's default, which it names.
    spnMinTokens_->setRange(-1, MaxOfferedMinTokens);
    // The value is set after the range because QSpinBox clamps to its range; it starts at what a
    // default-constructed TSettings holds.
    spnMinTokens_->setValue(TSettings().MinTokens);
    chkEveryRun_->setObjectName(QStringLiteral("chkEveryRun"));

    auto* edited = new QVBoxLayout(grpEdited_);
    edited->addWidget(chkSkipComments_);
    edited->addWidget(chkIgnoreIdentifiers_);
    edited->addWidget(chkIgnoreLiterals_);
    // Each number sits inside its sentence, between the two labels that SetSentence fills.
    edited->addWidget(SentenceRow(lblMaxGapLines_, spnMaxGapLines_, lblMaxGapLinesAfter_, grpEdited_));
    edited->addWidget(SentenceRow(lblMinTokens_, spnMinTokens_, lblMinTokensAfter_, grpEdited_));
    edited->addWidget(chkEveryRun_);

    auto* form = new QFormLayout;
    form->addRow(lblExtensions_, edtExtensions_);
    // Rows with an empty label put these widgets under the field column, aligned with the edits.
    form->addRow(QString(), chkWholeFile_);
    form->addRow(lblExclude_, edtExclude_);
    form->addRow(QString(), lblExcludeHint_);
    form->addRow(QString(), chkGitignore_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(grpEdited_);
    layout->addWidget(buttons_);
    // accept is virtual, so OK runs the override, which checks the extensions before the dialog
    // closes.
    connect(buttons_, &QDialogButtonBox::accepted, this, &TfrmOptions::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &TfrmOptions::reject);

    // A change of the user's own, not one that an implication makes.
    connect(chkSkipComments_, &QCheckBox::toggled, this, [this](bool checked) {
        if (chkSkipComments_->isEnabled())
            ownSkipComments_ = checked;
        ShowImplied();
    });
    // Every run implies nothing else, so its handler only records the user's choice and does not
    // call ShowImplied.
    connect(chkEveryRun_, &QCheckBox::toggled, this, [this](bool checked) {
        if (chkEveryRun_->isEnabled())
            ownEveryRun_ = checked;
    });
    // These two boxes and the gap spin box decide what is implied, so every change to them
    // refreshes the display.
    for (QCheckBox* box : {chkIgnoreIdentifiers_, chkIgnoreLiterals_})
        connect(box, &QCheckBox::toggled, this, &TfrmOptions::ShowImplied);
    connect(spnMaxGapLines_, &QSpinBox::valueChanged, this, &TfrmOptions::ShowImplied);
    // RetranslateUi ends with ShowImplied, so the implied boxes and the default text are right
    // even before SetOptions is called.
    RetranslateUi();
}

// Skip comments is updated first, because the options built next read its shown state, an implied
// tick included. For example, ticking "ignore literals" ticks and locks Skip comments before the
// search options are read.
void TfrmOptions::ShowImplied()
{
    ShowImpliedBox(chkSkipComments_, chkIgnoreIdentifiers_->isChecked() || chkIgnoreLiterals_->isChecked(),
                   ownSkipComments_);
    tw::TSearchOptions options;
    options.SkipComments = chkSkipComments_->isChecked();
    options.IgnoreIdentifiers = chkIgnoreIdentifiers_->isChecked();
    options.IgnoreLiterals = chkIgnoreLiterals_->isChecked();
    options.MaxGapLines = spnMaxGapLines_->value();
    // Every run is implied when the form that the search derives from these options compares
    // tokens, or when any gap is allowed: a gap of 3 implies it whatever the boxes say.
    ShowImpliedBox(chkEveryRun_, options.Form().Tokens() || options.MaxGapLines > 0, ownEveryRun_);
    // The special value text replaces the number while the spin box is at its minimum of -1. It
    // names the value SearchMinTokens gives for the options shown, so it changes as the boxes
    // change.
    spnMinTokens_->setSpecialValueText(
        SubstituteArgs(FormTexts::spnMinTokensDefault(), {QString::number(tw::SearchMinTokens(options))}));
}

// Called from the constructor and on every language change. It ends with ShowImplied because the
// default text of the token spin box is translated too.
void TfrmOptions::RetranslateUi()
{
    setWindowTitle(FormTexts::frmOptions());
    lblExtensions_->setText(FormTexts::lblExtensions());
    chkWholeFile_->setText(FormTexts::chkWholeFile());
    lblExclude_->setText(FormTexts::lblExclude());
    lblExcludeHint_->setText(FormTexts::lblExcludeHint());
    chkGitignore_->setText(FormTexts::chkGitignore());
    grpEdited_->setTitle(FormTexts::grpEdited());
    chkSkipComments_->setText(FormTexts::chkSkipComments());
    chkIgnoreIdentifiers_->setText(FormTexts::chkIgnoreIdentifiers());
    chkIgnoreLiterals_->setText(FormTexts::chkIgnoreLiterals());
    SetSentence(lblMaxGapLines_, lblMaxGapLinesAfter_, FormTexts::lblMaxGapLines());
    SetSentence(lblMinTokens_, lblMinTokensAfter_, FormTexts::lblMinTokens());
    chkEveryRun_->setText(FormTexts::chkEveryRun());
    ShowImplied();
}

// Qt sends LanguageChange to the widgets when the translators change. The base class still
// receives the event afterwards.
void TfrmOptions::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    QDialog::changeEvent(event);
}

// The user's own values are assigned directly, because setChecked emits toggled only when the
// state actually changes. Without that, the handlers might never record them.
void TfrmOptions::SetOptions(const TSettings& settings)
{
    edtExtensions_->setText(settings.Extensions);
    chkWholeFile_->setChecked(settings.WholeFile);
    edtExclude_->setText(settings.Exclude);
    chkGitignore_->setChecked(settings.Gitignore);
    ownSkipComments_ = settings.SkipComments;
    ownEveryRun_ = settings.EveryRun;
    // Set while nothing implies them, so that the user's own values show where they may.
    chkIgnoreIdentifiers_->setChecked(false);
    chkIgnoreLiterals_->setChecked(false);
    // A gap above zero implies Every run, so it is zeroed too before the user's own values are
    // shown.
    spnMaxGapLines_->setValue(0);
    chkSkipComments_->setChecked(settings.SkipComments);
    chkEveryRun_->setChecked(settings.EveryRun);
    chkIgnoreIdentifiers_->setChecked(settings.IgnoreIdentifiers);
    chkIgnoreLiterals_->setChecked(settings.IgnoreLiterals);
    // A settings file may ask for more than the dialog offers: kept, not cut.
    spnMaxGapLines_->setMaximum(std::max(MaxOfferedGapLines, settings.MaxGapLines));
    // The maximum is raised before the value is set, so a stored 50 stays 50 instead of being
    // clamped to the offered 20. A negative gap is shown as 0.
    spnMaxGapLines_->setValue(std::max(settings.MaxGapLines, 0));
    spnMinTokens_->setMaximum(std::max(MaxOfferedMinTokens, settings.MinTokens));
    // A stored value below -1 shows as -1, the minimum, which displays the search's default.
    spnMinTokens_->setValue(std::max(settings.MinTokens, -1));
    ShowImplied();
}

// The implied boxes give back what the user ticked, not what they show. A MinTokens of -1 means
// the search's default, and the two texts are stored trimmed.
void TfrmOptions::GetOptions(TSettings& settings) const
{
    settings.Extensions = edtExtensions_->text().trimmed();
    settings.WholeFile = chkWholeFile_->isChecked();
    settings.Exclude = edtExclude_->text().trimmed();
    settings.Gitignore = chkGitignore_->isChecked();
    settings.SkipComments = ownSkipComments_;
    settings.IgnoreIdentifiers = chkIgnoreIdentifiers_->isChecked();
    settings.IgnoreLiterals = chkIgnoreLiterals_->isChecked();
    settings.MaxGapLines = spnMaxGapLines_->value();
    settings.MinTokens = spnMinTokens_->value();
    settings.EveryRun = ownEveryRun_;
}

void TfrmOptions::accept()
{
    try {
        // The list is parsed only to see whether it throws invalid_argument; the result itself is
        // discarded.
        ExtensionList(edtExtensions_->text());
    } catch (const std::invalid_argument&) {
        MessageBoxes().Warning(this, SubstituteArgs(SUngueltigeEndungen(), {edtExtensions_->text()}));
        edtExtensions_->setFocus();
        // Returning without QDialog::accept leaves the dialog open, with the focus on the field to
        // correct.
        return;
    }
    QDialog::accept();
}

// The dialog lives on the stack and runs modally through exec. The settings are written only when
// it is accepted, so Cancel leaves them as they were.
bool EditSourceOptions(QWidget* parent, TSettings& settings)
{
    TfrmOptions dialog(parent);
    dialog.SetOptions(settings);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.GetOptions(settings);
    return true;
}
