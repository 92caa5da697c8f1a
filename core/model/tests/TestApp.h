#pragma once

class QGuiApplication;

// The one application object of the model tests (offscreen platform); created
// on first use and destroyed when the test program ends.
QGuiApplication* testApp();
// Destroys it now, as the program's exit would.
void destroyTestApp();
