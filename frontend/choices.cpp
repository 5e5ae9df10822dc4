#include "choices.h"

QString DownloaderName;
QString PortArgument;
QString CommandLine;
QByteArray CommandLineBuffer;
