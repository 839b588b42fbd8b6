// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/LayoutClass.h"

#include "settings/IniFile.h"
#include "settings/SettingsFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

const QString LayoutSection = QStringLiteral("Layout");

// Only a-z are mapped, so every other character must match exactly.
char16_t AsciiUpper(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
}

bool SameNameAscii(const QString& a, const QString& b)
{
    // Comparing lengths first is valid because ASCII folding keeps one UTF-16 unit per character.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a.at(i).unicode()) != AsciiUpper(b.at(i).unicode()))
            return false;
    }
    return true;
}

QString FileOrSettings(const QString& fileName)
{
    return fileName.isEmpty() ? SettingsFileName() : fileName;
}

// The screen a window stored at this position comes up on: the one holding the
// position, else the one the window is on.
const QScreen* ScreenFor(const QWidget* window, int left, int top)
{
    // Trying the stored corner first lets a window come up on the screen it was saved on. If no
    // screen holds that point, the window's current screen is used, and FitToScreen pulls the
    // window onto it.
    if (const QScreen* screen = QGuiApplication::screenAt(QPoint(left, top)))
        return screen;
    return window->screen();
}

} // namespace

TLayoutElement& TLayoutElements::Add(const QString& name)
{
    // Each element sits behind a unique_ptr, so it keeps its address when the vector grows and the
    // returned reference stays valid.
    m_items.push_back(std::make_unique<TLayoutElement>(name));
    return *m_items.back();
}

int TLayoutElements::IndexOfName(const QString& name) const
{
    for (int i = 0; i < Count(); ++i) {
        if (SameNameAscii((*this)[i].Name, name))
            return i;
    }
    return -1;
}

TLayoutElement* TLayout::FindElement(const QString& name)
{
    const int index = m_elements.IndexOfName(name);
    return index >= 0 ? &m_elements[index] : nullptr;
}

const TLayoutElement* TLayout::FindElement(const QString& name) const
{
    const int index = m_elements.IndexOfName(name);
    return index >= 0 ? &m_elements[index] : nullptr;
}

bool TLayout::IsComplete(const TLayoutElement& element)
{
    // A single -1 makes the element incomplete, and RestoreForm then leaves that widget as it is.
    return element.Left >= 0 && element.Top >= 0 && element.Width >= 0 && element.Height >= 0;
}

void TLayout::LoadFromIni(const QString& fileName)
{
    const TIniFile ini(FileOrSettings(fileName));
    for (int i = 0; i < m_elements.Count(); ++i) {
        TLayoutElement& element = m_elements[i];
        // Every element is overwritten. A missing or non-integer key gives -1, which also discards
        // values set before loading.
        element.Height = ini.ReadInteger(LayoutSection, element.Name + QStringLiteral(".Height"), -1);
        element.Width = ini.ReadInteger(LayoutSection, element.Name + QStringLiteral(".Width"), -1);
        element.Top = ini.ReadInteger(LayoutSection, element.Name + QStringLiteral(".Top"), -1);
        element.Left = ini.ReadInteger(LayoutSection, element.Name + QStringLiteral(".Left"), -1);
    }
}

void TLayout::SaveToIni(const QString& fileName) const
{
    TIniFile ini(FileOrSettings(fileName));
    for (int i = 0; i < m_elements.Count(); ++i) {
        const TLayoutElement& element = m_elements[i];
        if (element.Left >= 0)
            ini.WriteInteger(LayoutSection, element.Name + QStringLiteral(".Left"), element.Left);
        if (element.Top >= 0)
            ini.WriteInteger(LayoutSection, element.Name + QStringLiteral(".Top"), element.Top);
        if (element.Width >= 0)
            ini.WriteInteger(LayoutSection, element.Name + QStringLiteral(".Width"), element.Width);
        if (element.Height >= 0)
            ini.WriteInteger(LayoutSection, element.Name + QStringLiteral(".Height"), element.Height);
    }
    // Called here so that a write failure throws TIniError instead of being swallowed by the
    // destructor.
    ini.UpdateFile();
}

void TLayout::StoreForm(const QWidget* window, const QString& name)
{
    const QString windowName = window->objectName();
    if (TLayoutElement* element = FindElement(name.isEmpty() ? windowName : name)) {
        element->Left = window->x();
        element->Top = window->y();
        element->Width = window->width();
        element->Height = window->height();
    }
    const QList<QWidget*> components = window->findChildren<QWidget*>();
    for (const QWidget* component : components) {
        // An unnamed widget would give an element name ending in '.', so it is skipped.
        if (component->objectName().isEmpty())
            continue;
        if (TLayoutElement* element = FindElement(windowName + u'.' + component->objectName())) {
            element->Left = component->x();
            element->Top = component->y();
            element->Width = component->width();
            element->Height = component->height();
        }
    }
}

void TLayout::RestoreForm(QWidget* window, const QString& name) const
{
    const QString elementName = name.isEmpty() ? window->objectName() : name;
    const TLayoutElement* element = FindElement(elementName);
    if (element && IsComplete(*element)) {
        // Only top-level windows are fitted. A child widget's position is relative to its parent,
        // so screen geometry does not apply to it.
        const QScreen* screen = window->isWindow() ? ScreenFor(window, element->Left, element->Top) : nullptr;
        const TLayoutElement placed = screen ? FitToScreen(*element, screen->availableGeometry()) : *element;
        window->move(placed.Left, placed.Top);
        window->resize(placed.Width, placed.Height);
    }
    const QList<QWidget*> components = window->findChildren<QWidget*>();
    for (QWidget* component : components) {
        if (component->objectName().isEmpty())
            continue;
        const TLayoutElement* child = FindElement(elementName + u'.' + component->objectName());
        if (child && IsComplete(*child)) {
            component->move(child->Left, child->Top);
            component->resize(child->Width, child->Height);
        }
    }
}

// With available (0,0,1920,1040) and stored Left 2500, Top 100, Width 800, Height 600, the size
// fits. The corner (2500,100) lies outside, so Left clamps to 1920-800=1120 and Top stays 100.
TLayoutElement FitToScreen(const TLayoutElement& stored, const QRect& available)
{
    TLayoutElement fitted = stored;
    fitted.Width = std::min(stored.Width, available.width());
    fitted.Height = std::min(stored.Height, available.height());
    // For a 2560-wide window on a 1920-wide area, Width becomes 1920 and Left becomes the area's
    // left edge.
    if (fitted.Width < stored.Width)
        fitted.Left = available.left();
    if (fitted.Height < stored.Height)
        fitted.Top = available.top();
    // Only the top-left corner is tested, so a window that merely sticks out keeps its place.
    if (!available.contains(fitted.Left, fitted.Top)) {
        // Width and Height are at most the area's size here, so each upper bound is never below
        // its lower bound, as std::clamp requires.
        fitted.Left = std::clamp(fitted.Left, available.left(), available.left() + available.width() - fitted.Width);
        fitted.Top = std::clamp(fitted.Top, available.top(), available.top() + available.height() - fitted.Height);
    }
    return fitted;
}
