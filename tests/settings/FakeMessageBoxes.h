// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A recording stand-in for the program's message boxes: it remembers every
// box asked for and answers Confirm() with a preset value, so code that shows
// boxes can be tested without a modal loop.
//
//   TFakeMessageBoxes boxes;            // installed until it goes out of scope
//   boxes.ConfirmAnswer = false;
//   ... code under test ...
//   QCOMPARE(boxes.Calls.size(), 1);
//   QCOMPARE(boxes.Calls[0].Title, "Warning");

#include "settings/MessageBoxes.h"

#include <QList>
#include <QString>

class TFakeMessageBoxes : public IMessageBoxes {
public:
    struct Call {
        QString Kind;   // "Warning", "Confirm" or "Error"
        QString Title;  // the title the real box would have
        QString Text;
        QWidget* Parent = nullptr;
    };

    QList<Call> Calls;
    bool ConfirmAnswer = true;

    TFakeMessageBoxes() : m_previous(SetMessageBoxes(this)) {}
    ~TFakeMessageBoxes() override { SetMessageBoxes(m_previous); }
    TFakeMessageBoxes(const TFakeMessageBoxes&) = delete;
    TFakeMessageBoxes& operator=(const TFakeMessageBoxes&) = delete;

    void Warning(QWidget* parent, const QString& text) override
    {
        Calls.append({QStringLiteral("Warning"), QStringLiteral("Warning"), text, parent});
    }
    bool Confirm(QWidget* parent, const QString& text) override
    {
        Calls.append({QStringLiteral("Confirm"), QStringLiteral("Confirm"), text, parent});
        return ConfirmAnswer;
    }
    void Error(QWidget* parent, const QString& title, const QString& text) override
    {
        Calls.append({QStringLiteral("Error"), title, text, parent});
    }

private:
    IMessageBoxes* m_previous;
};
