# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSITE=dir -DFILES=list -DTEMPLATE=sw.js.in -DOUTPUT=sw.js -P WriteServiceWorker.cmake
# The service worker's version is a hash of every file of the site, so that any change to the
# site makes browsers fetch it anew; it keeps all of the files at its installation. The same
# version goes into version.js, which the pages load, so that a page can tell whether the
# worker it has keeps its own version.
list(REMOVE_ITEM FILES version.js)
set(hashes "")
set(files "  \"version.js\",\n")
foreach(file IN LISTS FILES)
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  string(APPEND files "  \"${file}\",\n")
endforeach()
string(SHA256 VERSION "${hashes}")
string(SUBSTRING ${VERSION} 0 16 VERSION)
string(REGEX REPLACE ",\n$" "\n" FILES "${files}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
get_filename_component(site_dir ${OUTPUT} DIRECTORY)
file(WRITE ${site_dir}/version.js "// SPDX-License-Identifier: GPL-3.0-or-later\nself.PHYSLABS_VERSION = \"${VERSION}\";\n")
