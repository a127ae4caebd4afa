// The application's printer and its settings, as the framework's application
// object keeps them for its print dialogs: the printer, output file, paper
// and orientation chosen in one print or print-setup dialog are where the
// next one starts, for the rest of the run.
//
// Window thread only; it lives as long as the application object.
#pragma once

class QPrinter;

QPrinter& ApplicationPrinter();
// A fresh printer, as at program start, the next time one is asked for.
void ResetApplicationPrinter();
