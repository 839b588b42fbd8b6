// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window layout store: named window geometry kept in the settings file.
//
// An element holds the position and size of one window, control or list
// column under a name such as "frmAnalyse", "frmAnalyse.pnlMemo" or
// "frmAnalyse.lvDupe.Columns[0]". In the file (section "Layout") an element
// "X" is the keys "X.Left", "X.Top", "X.Width" and "X.Height".
//
// Typical use by a window:
//   TLayout layout;                    // owned by the main window
//   layout.AddElement("frmAnalyse");   // register every name first
//   layout.AddElement("frmAnalyse.pnlMemo");
//   layout.LoadFromIni();
//   layout.RestoreForm(this);          // at start
//   ...
//   layout.StoreForm(this);            // at close
//   layout.SaveToIni();                // throws TIniError when the file cannot be written
//
// Qt mapping: a window's name is its objectName(); its components are all
// descendant widgets with a non-empty objectName (findChildren order). Window
// geometry is x()/y() (frame position) and width()/height(); a component's is
// its geometry within its parent. A component placed by a QLayout or a
// QSplitter gets its geometry from that manager, so restoring it directly has
// no lasting effect: read such an element with FindElement() and apply it to
// the manager instead (e.g. QSplitter::setSizes).

#include <QString>

#include <memory>
#include <vector>

class QRect;
class QWidget;

// One named geometry entry; -1 means unset.
class TLayoutElement {
public:
    explicit TLayoutElement(const QString& name = {}) : Name(name) {}

    QString Name;
    int Left = -1;
    int Top = -1;
    int Width = -1;
    int Height = -1;
};

// A list of elements in registration order that owns its elements. Pointers
// to elements stay valid until they are removed by Clear().
class TLayoutElements {
public:
    TLayoutElements() = default;
    TLayoutElements(const TLayoutElements&) = delete;
    TLayoutElements& operator=(const TLayoutElements&) = delete;

    int Count() const { return static_cast<int>(m_items.size()); }
    // `index` is not checked.
    TLayoutElement& operator[](int index) { return *m_items[static_cast<std::size_t>(index)]; }
    const TLayoutElement& operator[](int index) const { return *m_items[static_cast<std::size_t>(index)]; }

    // Appends a new element with all four values -1 and returns it.
    TLayoutElement& Add(const QString& name);
    // Removes and releases all elements.
    void Clear() { m_items.clear(); }

    // Position of the first element whose Name equals `name` when only the
    // ASCII letters a-z/A-Z are compared without case ("Ä" and "ä" differ),
    // or -1.
    int IndexOfName(const QString& name) const;

private:
    std::vector<std::unique_ptr<TLayoutElement>> m_items;
};

class TLayout {
public:
    TLayout() = default;
    TLayout(const TLayout&) = delete;
    TLayout& operator=(const TLayout&) = delete;

    TLayoutElements& Elements() { return m_elements; }
    const TLayoutElements& Elements() const { return m_elements; }

    // Removes and releases all elements.
    void Clear() { m_elements.Clear(); }
    // Appends a new element (all values -1); names need not be unique, every
    // lookup finds the first.
    TLayoutElement* AddElement(const QString& name) { return &m_elements.Add(name); }
    // The first element with that name (ASCII case ignored), or nullptr.
    TLayoutElement* FindElement(const QString& name);
    const TLayoutElement* FindElement(const QString& name) const;
    // True when Left, Top, Width and Height are all >= 0.
    static bool IsComplete(const TLayoutElement& element);

    // Overwrites every element's four values from section "Layout" of the
    // settings file (keys .Height, .Width, .Top, .Left; -1 when missing).
    void LoadFromIni() { LoadFromIni(QString()); }
    void LoadFromIni(const QString& fileName);
    // Writes every element's values >= 0 (.Left, .Top, .Width, .Height); a
    // negative value is not written, so the file keeps the key's old value.
    // Throws TIniError when the file cannot be written.
    void SaveToIni() const { SaveToIni(QString()); }
    void SaveToIni(const QString& fileName) const;
    // (The overloads with a file name use that file, an empty one the settings file.)

    // Copies the current geometry of `window` into the element `name` (the
    // window's objectName when empty), and that of each component C of the
    // window into the element "<window objectName>.<C objectName>". The
    // prefix is always the window's own name, also when `name` is given.
    // Elements that do not exist are skipped; values are not checked.
    void StoreForm(const QWidget* window, const QString& name = {});
    // Applies the element `name` (the window's objectName when empty) to the
    // window, and each element "<name>.<C objectName>" to the component C, if
    // it exists and is complete: move() then resize(). A top-level window is
    // fitted to the screen first (see FitToScreen): a settings file from
    // another screen, or edited by hand, must not make a window larger than
    // any screen, which costs a backing store of gigabytes, or put it out of reach.
    void RestoreForm(QWidget* window, const QString& name = {}) const;

private:
    TLayoutElements m_elements;
};

// A window's complete stored geometry (frame position, client size) fitted
// to `available`, the part of a screen that windows may use: no wider and no
// higher than it, and at its edge along a side where it had to shrink. A
// window whose top-left corner lies outside is moved in wholly, since its
// title bar could not be reached; one that only sticks out keeps its place.
TLayoutElement FitToScreen(const TLayoutElement& stored, const QRect& available);
