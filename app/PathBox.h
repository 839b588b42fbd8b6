// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The path box: an editable combo box that completes folders and files as the user
// types, with a drop-down of the paths searched last and the tree of folders and
// files from the computer's root, and a button that opens a folder-or-file chooser.
// It tells apart the path of the item the box resolved (an existing file or folder,
// absolute) and the text as typed. Every folder it offers passes the folder filter
// (TFolderFilterModel).

#include <QFileInfo>
#include <QStringList>
#include <QWidget>

class QFileSystemModel;
class QToolButton;
class TFolderFilterModel;
class TPathCombo;
class TPathDialog;
class TPathPopup;

class TPathBox : public QWidget {
    Q_OBJECT
public:
    explicit TPathBox(QWidget* parent = nullptr);

    // Puts a path into the edit field.
    void SetValue(const QString& path);
    // Puts an existing file or folder into the edit field the way the box writes
    // paths: absolute, native, a folder ending with a separator.
    void SetChosenPath(const QString& path);
    // The text in the edit field, as typed.
    QString Text() const;
    // The absolute path of the file or folder the text names, or empty when it names
    // none (a typed path the box could not resolve).
    QString SelectedPath() const;

    // The paths searched last, the latest first: the box's items and the top of its drop-down.
    void SetHistory(const QStringList& paths);
    QStringList History() const { return m_history; }

    // Opens the drop-down: the history and the tree, opened at the current path.
    void ShowPopup();
    // Opens the "..." dialog (window-modal; the box takes what it chooses).
    void Browse();

    TPathCombo* ComboBox() const { return combo_; }
    QToolButton* BrowseButton() const { return browse_; }
    TPathPopup* Popup() const { return popup_; }
    // The "..." dialog while it is open, else nullptr.
    TPathDialog* Dialog() const { return dialog_; }

    // Whether a folder is offered: see TFolderFilterModel::AcceptsFolder.
    static bool cxEdtPathnamePropertiesAddFolder(const QFileInfo& folder);

private:
    TPathCombo* combo_;
    QToolButton* browse_;
    QFileSystemModel* files_;
    TFolderFilterModel* folders_;
    TPathPopup* popup_;
    TPathDialog* dialog_ = nullptr;
    QStringList m_history;
};
