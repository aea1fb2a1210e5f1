// Quillet's entry point: the application object and the framework's start-up.
#include "shell/QuilletApp.h"

CQuilletApp theApp;

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
