#include "QMX540App.h"

// Hands the command line to the application object and returns its Run result as the exit status.
int main(int argc, char** argv)
{
    return theApp.Run(argc, argv);
}
