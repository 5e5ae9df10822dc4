// Pictures of the tool buttons, the window icon and the About box.
#pragma once

#include <QIcon>
#include <QPixmap>

enum class ToolButton { Open, Save, Print, Cut, Copy, Paste, Download, Help };

// The desktop theme's icon for the button, else a built-in one.
QIcon ToolButtonIcon(ToolButton button);

// A key telephone's keypad under the program's name.
QPixmap ProgramPicture(QSize size);
