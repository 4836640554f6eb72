# Every external library of the stack, found once for the whole tree.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Test WebEngineWidgets)
# Qt Pdf: linked only by the PDF page rendering and its page selector.
find_package(Qt6 6.4 REQUIRED COMPONENTS Pdf PdfWidgets)
# Qt Svg: the QR codes' tests draw the SVG codes to pixels before reading them back.
find_package(Qt6 6.4 REQUIRED COMPONENTS Svg)
find_package(SQLite3 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(VIPS REQUIRED IMPORTED_TARGET vips-cpp>=8.14)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(XCRYPT REQUIRED IMPORTED_TARGET libxcrypt)
pkg_check_modules(LIBSECRET IMPORTED_TARGET libsecret-1)
# libqrencode: linked only by the QR codes of the publishing layer.
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
find_package(pugixml REQUIRED)
find_package(Iconv REQUIRED)
# libcrypto: SHA-256 with the processor's SHA instructions for the digests of pictures and files.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
if(KARVISTA_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(KARVISTA_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
