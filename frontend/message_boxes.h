// The two message boxes of the program.
#pragma once

#include <QString>

class QWidget;

// The error box of a failed command, captioned with the application title.
void ShowErrorBox(QWidget* parent, const QString& message);

// A box titled "Information" with one OK button.
void ShowInformation(QWidget* parent, const QString& message);
