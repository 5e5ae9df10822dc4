// The program's forms: created once at start-up and kept for the whole run.
#pragma once

class QWidget;
class TForm1;
class TdlgVersion;
class TdlgDown;
class TdlgPort;
class TAboutBox;

extern TForm1* Form1;
extern TdlgVersion* dlgVersion;
extern TdlgDown* dlgDown;
extern TdlgPort* dlgPort;
extern TAboutBox* AboutBox;

// Sets the application title and creates the forms in order; Form1 sets the choices.
void StartUp();

// Deletes the forms at the end of the run.
void DestroyForms();

// Puts a window in the middle of its screen.
void CentreOnScreen(QWidget* window);
