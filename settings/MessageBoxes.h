// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every message box of the program goes through IMessageBoxes, so that tests
// can answer them without a modal loop: install a fake with SetMessageBoxes().
//
//   MessageBoxes().Warning(this, SKeineDateienGefund());
//   if (MessageBoxes().Confirm(this, SubstituteArgs(SErzeugteDateiSAnzeigen(), {file}))) ...
//
// Titles and buttons are the same in every language: "Warning" / OK,
// "Confirm" / Yes, No.

#include <QString>

class QWidget;

class IMessageBoxes {
public:
    virtual ~IMessageBoxes() = default;

    // Warning icon, title "Warning", one OK button.
    virtual void Warning(QWidget* parent, const QString& text) = 0;
    // Question icon, title "Confirm", buttons Yes and No; true for Yes.
    virtual bool Confirm(QWidget* parent, const QString& text) = 0;
    // Error icon, the given title, one OK button (e.g. "Localizer Error", or
    // the display of an error that ended an operation).
    virtual void Error(QWidget* parent, const QString& title, const QString& text) = 0;
};

// Modal QMessageBox dialogs.
class TQtMessageBoxes : public IMessageBoxes {
public:
    void Warning(QWidget* parent, const QString& text) override;
    bool Confirm(QWidget* parent, const QString& text) override;
    void Error(QWidget* parent, const QString& title, const QString& text) override;
};

// The message boxes the program uses: a TQtMessageBoxes unless replaced.
IMessageBoxes& MessageBoxes();

// Replaces the message boxes (not owned; keep it alive while installed);
// nullptr goes back to TQtMessageBoxes. Returns the previous replacement
// (nullptr for the default).
IMessageBoxes* SetMessageBoxes(IMessageBoxes* boxes);
