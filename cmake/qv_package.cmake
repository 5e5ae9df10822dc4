# The Debian packages, one per install component (cpack -G DEB in the build folder):
# qv-downloader for the technician's machine, qv-simulator for trying it without a
# telephone system. Depends are computed from the binaries by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${QV_MAINTAINER})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL downloader simulator)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_DOWNLOADER_PACKAGE_NAME ${QV_PACKAGE_downloader})
set(CPACK_DEBIAN_DOWNLOADER_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_DOWNLOADER_PACKAGE_RECOMMENDS "xterm | x-terminal-emulator")
set(CPACK_DEBIAN_DOWNLOADER_DESCRIPTION
"read out the database of QV key telephone systems over a serial port
The downloaders qv_5170, qv_530 and qv_270 read the programmed database of a
QV-5170H, QV-530H or QV-270H key telephone system through a serial cable (a
built-in port or a USB serial adapter) and write it as a readable report, one
framed table per programming code (MMC00 to MMC90).

QV_DOWN, the desktop front end, starts the downloader for the chosen model and
port in a terminal window and shows, edits, saves and prints the report on nine
tabbed pages.")

set(CPACK_DEBIAN_SIMULATOR_PACKAGE_NAME ${QV_PACKAGE_simulator})
set(CPACK_DEBIAN_SIMULATOR_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_SIMULATOR_DESCRIPTION
"simulated QV key telephone system for trying the QV downloaders
pabx-sim answers the QV downloaders' read requests like a QV-5170H, QV-530H or
QV-270H key telephone system, on a pseudo-terminal, at line speed if asked and
with faults on request. qv-sample-db-5170, qv-sample-db-530 and
qv-sample-db-270 write a sample office's database for it to serve.

With them a download can be tried without a telephone system or a serial cable.")

include(CPack)
