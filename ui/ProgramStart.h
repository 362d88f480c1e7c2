#pragma once

#include <memory>

class TMainForm;
class TTwModel;
class TTwWindows;

// The program's start-up once the model and the main window exist: the main window's creation,
// then the windows its commands show, made in their order and wired to the model. None when the
// main window could not read its books: the error was shown and the program ends.
std::unique_ptr<TTwWindows> StartProgram(TTwModel& model, TMainForm& mainForm);
