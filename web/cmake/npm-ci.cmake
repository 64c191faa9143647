# Installs the page's npm packages from the lock file when they are missing or older than it.
# Usage: cmake -DWEB_DIR=<web> -DNPM=<npm> -P npm-ci.cmake
set(installed ${WEB_DIR}/node_modules/.package-lock.json)
set(lock ${WEB_DIR}/package-lock.json)
if(EXISTS ${installed} AND NOT ${lock} IS_NEWER_THAN ${installed})
  return()
endif()
message(STATUS "Installing the page's npm packages (npm ci)")
execute_process(
  COMMAND ${NPM} ci --no-audit --no-fund
  WORKING_DIRECTORY ${WEB_DIR}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "npm ci failed in ${WEB_DIR}")
endif()
