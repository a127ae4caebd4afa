// CMyMemDC is CMemDC under the progress bar's name; it has no code of its own.
#include "MyMemDC.h"
