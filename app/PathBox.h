#pragma once
// The path box: an editable combo box that completes folders and files as the user
// types, with a button that opens a folder-or-file chooser. It tells apart the path
// of the item the box resolved (an existing file or folder, absolute) and the text
// as typed.

#include <QFileInfo>
#include <QWidget>

class QComboBox;
class QToolButton;

class TPathBox : public QWidget {
    Q_OBJECT
public:
    explicit TPathBox(QWidget* parent = nullptr);

    // Puts a path into the edit field.
    void SetValue(const QString& path);
    // The text in the edit field, as typed.
    QString Text() const;
    // The absolute path of the file or folder the text names, or empty when it names
    // none (a typed path the box could not resolve).
    QString SelectedPath() const;

    QComboBox* ComboBox() const { return combo_; }
    QToolButton* BrowseButton() const { return browse_; }

    // Whether a folder is offered in the list: only folders that exist in the file
    // system, not the kernel's virtual ones.
    static bool cxEdtPathnamePropertiesAddFolder(const QFileInfo& folder);

private:
    void Browse();

    QComboBox* combo_;
    QToolButton* browse_;
};
