# Assembles the browser game in WEB_DIR beside the compiled stacksiege.js and stacksiege.wasm:
# the page, the DejaVu fonts from FONT_DIR, the shipped content, and the service worker with
# the list of every file it keeps and a cache named after their contents.
# Run as: cmake -DSOURCE_DIR=... -DWEB_DIR=... -DFONT_DIR=... -P AssemblePage.cmake

file(GLOB page_files ${SOURCE_DIR}/web/page/*)
file(COPY ${page_files} DESTINATION ${WEB_DIR})
file(COPY ${FONT_DIR}/DejaVuSans.ttf ${FONT_DIR}/DejaVuSans-Bold.ttf DESTINATION ${WEB_DIR}/fonts)
file(REMOVE_RECURSE ${WEB_DIR}/content)
file(COPY ${SOURCE_DIR}/content/ DESTINATION ${WEB_DIR}/content
     FILES_MATCHING PATTERN "*.json")

# The same files in one download, which the page fetches first: a first visit asks for one
# file instead of a few hundred, a level list deep. Its first line names the format, then one
# line "LENGTH NAME" a file (LENGTH in bytes, NAME relative to content/), an empty line, and
# the files' bytes one after another in that order.
file(GLOB_RECURSE bundled RELATIVE ${WEB_DIR}/content ${WEB_DIR}/content/*.json)
list(SORT bundled)
set(bundle_head "stacksiege content bundle 1\n")
set(bundle_body "")
foreach(name ${bundled})
  file(READ ${WEB_DIR}/content/${name} text)
  string(LENGTH "${text}" length)
  string(APPEND bundle_head "${length} ${name}\n")
  string(APPEND bundle_body "${text}")
endforeach()
file(WRITE ${WEB_DIR}/content/content.bundle "${bundle_head}\n${bundle_body}")

file(GLOB_RECURSE kept RELATIVE ${WEB_DIR} ${WEB_DIR}/*)
list(REMOVE_ITEM kept sw.js)
list(SORT kept)
set(version_text "")
set(file_list "[\n  './'")
foreach(name ${kept})
  file(SHA256 ${WEB_DIR}/${name} hash)
  string(APPEND version_text "${name} ${hash}\n")
  string(APPEND file_list ",\n  './${name}'")
endforeach()
string(APPEND file_list "\n]")
string(SHA256 version "${version_text}")
string(SUBSTRING ${version} 0 16 version)

file(READ ${SOURCE_DIR}/web/sw.template.js worker)
string(REPLACE "@VERSION@" "${version}" worker "${worker}")
string(REPLACE "@FILES@" "${file_list}" worker "${worker}")
file(WRITE ${WEB_DIR}/sw.js "${worker}")
