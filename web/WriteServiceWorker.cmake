# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSITE=dir -DFILES=list -DTEMPLATE=sw.js.in -DOUTPUT=sw.js -P WriteServiceWorker.cmake
# The service worker's version is a hash of every file of the site, so that any change to the
# site makes browsers fetch it anew. Its shared files, the ones every lab page needs, are kept
# at its installation; a lab's own page, picture and icon when that page is visited.
set(hashes "")
set(shared "")
foreach(file IN LISTS FILES)
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  if(file MATCHES "^(lab\\.css|lab\\.js|labs-data\\.js|lab_web\\.js|fonts/.*\\.(woff2|css))$")
    string(APPEND shared "  \"${file}\",\n")
  endif()
endforeach()
string(SHA256 VERSION "${hashes}")
string(SUBSTRING ${VERSION} 0 16 VERSION)
string(REGEX REPLACE ",\n$" "\n" SHARED "${shared}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
