// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the program shows an error that ended an operation: a message box with the
// error's text, after which the program goes on.

#include <exception>

class QWidget;

void ShowErrorMessage(QWidget* parent, const std::exception& error);
