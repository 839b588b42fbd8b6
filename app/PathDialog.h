// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "..." dialog of the path box: one dialog that picks a folder as well as a file.
//
// Open takes what is selected: a selected folder is chosen rather than entered (a
// double click still enters it), a file is chosen, and with nothing selected and
// nothing typed, the folder shown is chosen. Open is enabled whenever that names
// something that exists. The folder filter of the path box decides which folders
// are listed. Qt's own dialog, as the system's could not be taught either.

#include <QFileDialog>

class TPathDialog : public QFileDialog {
    Q_OBJECT
public:
    // Opens at `path` (a file is selected in its folder), or at the root without one.
    TPathDialog(const QString& path, QWidget* parent);

    // What Open takes now: an absolute path, or empty when nothing that exists is named.
    QString Candidate() const;
    // What Open took.
    QString ChosenPath() const { return m_chosen; }
    QPushButton* OpenButton() const;

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateOpenButton();

    QString m_chosen;
    bool m_updating = false;
};
