# Writes the service worker (sw.js) for the page in SITE: the list of its
# files and a build name made of their contents, so any change to any file
# gives a new worker and the browser takes the new build.
#   cmake -DSITE=dir -DTEMPLATE=web/sw.js -DFILES="a;b;..." -P stamp_sw.cmake
set(hashes "")
set(quoted "")
foreach(f IN LISTS FILES)
  file(SHA256 "${SITE}/${f}" h)
  string(APPEND hashes "${f} ${h}\n")
  list(APPEND quoted "'${f}'")
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING "${build}" 0 16 QP6_BUILD)
string(REPLACE ";" ", " QP6_FILES "${quoted}")
configure_file("${TEMPLATE}" "${SITE}/sw.js.tmp" @ONLY)
file(RENAME "${SITE}/sw.js.tmp" "${SITE}/sw.js")
