# Writes the built-in catalogue tables (game/stage/BuiltInCatalogues.h) and song rows (BuiltInSongRows.h) as a
# C++ source from the tab-separated tables of data/catalogues.
#   cmake -DDATA=<data/catalogues> -DOUT=<file.cpp> -P WriteCatalogueTables.cmake
# Each table starts with '#' comment lines and a header line naming its
# columns; every row has every column. Rows come in id order from 0, and each
# table has exactly the row count the program's ids depend on. Numbers are
# decimal integers; names and labels are printable ASCII (the same bytes in
# UTF-8 and in game text) of at most 36 bytes without quotes. No line, comments
# included, holds a semicolon, a bracket or a backslash (CMake's list
# separators). A bad table stops the build with its file, line and reason.
# The output is rewritten only when its text changes.
cmake_minimum_required(VERSION 3.25)

if(NOT DATA OR NOT OUT)
  message(FATAL_ERROR "usage: cmake -DDATA=<folder> -DOUT=<file.cpp> -P WriteCatalogueTables.cmake")
endif()

# Line 0: the whole table.
function(table_error file line why)
  if(line EQUAL 0)
    message(FATAL_ERROR "${DATA}/${file}: ${why}")
  endif()
  message(FATAL_ERROR "${DATA}/${file}:${line}: ${why}")
endfunction()

# Reads DATA/<file> into the variables <prefix>_count and <prefix>_<row>_<column>
# (rows from 0), checking the header against the expected columns.
function(read_table file prefix)
  set(columns ${ARGN})
  file(READ "${DATA}/${file}" text)
  foreach(bad ";" "[" "]" "\\" "\r")
    string(FIND "${text}" "${bad}" at)
    if(NOT at EQUAL -1)
      string(SUBSTRING "${text}" 0 ${at} before)
      string(REGEX MATCHALL "\n" breaks "${before}")
      list(LENGTH breaks line)
      math(EXPR line "${line} + 1")
      table_error(${file} ${line} "the character '${bad}' is not allowed")
    endif()
  endforeach()
  string(REPLACE "\n" ";" lines "${text}")
  list(LENGTH columns width)
  set(line 0)
  set(count 0)
  set(headerSeen FALSE)
  foreach(row IN LISTS lines)
    math(EXPR line "${line} + 1")
    if(row STREQUAL "" OR row MATCHES "^#")
      continue()
    endif()
    string(REPLACE "\t" ";" fields "${row}")
    if(NOT headerSeen)
      if(NOT fields STREQUAL columns)
        string(REPLACE ";" " " expected "${columns}")
        table_error(${file} ${line} "the header must name the columns: ${expected}")
      endif()
      set(headerSeen TRUE)
      continue()
    endif()
    list(LENGTH fields n)
    if(NOT n EQUAL width)
      table_error(${file} ${line} "${n} columns where the header names ${width}")
    endif()
    foreach(i RANGE 1 ${width})
      math(EXPR index "${i} - 1")
      list(GET columns ${index} column)
      list(GET fields ${index} value)
      set(${prefix}_${count}_${column} "${value}" PARENT_SCOPE)
    endforeach()
    set(${prefix}_${count}_line ${line} PARENT_SCOPE)
    math(EXPR count "${count} + 1")
  endforeach()
  if(NOT headerSeen)
    table_error(${file} ${line} "no header line")
  endif()
  set(${prefix}_count ${count} PARENT_SCOPE)
endfunction()

# Each row's value must be an integer, within [low, high] when they are given.
function(check_number file line column value)
  if(NOT value MATCHES "^-?[0-9]+$")
    table_error(${file} ${line} "${column} '${value}' is not an integer")
  endif()
  if(ARGC GREATER 5)
    if(value LESS ARGV4 OR value GREATER ARGV5)
      table_error(${file} ${line} "${column} ${value} is outside ${ARGV4} to ${ARGV5}")
    endif()
  endif()
endfunction()

function(check_text file line column value)
  string(LENGTH "${value}" length)
  if(length EQUAL 0 OR length GREATER 36)
    table_error(${file} ${line} "${column} must have 1 to 36 bytes")
  endif()
  if(NOT value MATCHES "^[ -~]+$" OR value MATCHES "\"")
    table_error(${file} ${line} "${column} must be printable ASCII without quotes")
  endif()
endfunction()

# The rows must be ids 0, 1, ... and exactly `expected` of them.
function(check_rows file prefix idColumn expected)
  if(NOT ${prefix}_count EQUAL expected)
    table_error(${file} 0 "${${prefix}_count} rows where the program's ids need ${expected}")
  endif()
  math(EXPR last "${expected} - 1")
  foreach(row RANGE ${last})
    if(NOT ${prefix}_${row}_${idColumn} STREQUAL "${row}")
      table_error(${file} ${${prefix}_${row}_line} "${idColumn} ${${prefix}_${row}_${idColumn}} where ${row} comes next")
    endif()
  endforeach()
endfunction()

set(code "// Written by tools/catalogues/WriteCatalogueTables.cmake from data/catalogues; edit those tables.\n")
string(APPEND code "#include \"game/stage/BuiltInCatalogues.h\"\n#include \"game/stage/BuiltInSongRows.h\"\n\nnamespace stage {\n\nnamespace {\n\n")

# Prop lists, each ended by the record of file id -1.
read_table(props.tsv prop list file clone parent billboard mode random)
set(lists)
set(previousList "")
if(prop_count GREATER 0)
  math(EXPR last "${prop_count} - 1")
  foreach(row RANGE ${last})
    set(line ${prop_${row}_line})
    set(list ${prop_${row}_list})
    if(NOT list MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
      table_error(props.tsv ${line} "list '${list}' must be a name of letters, digits and '_'")
    endif()
    if(NOT list STREQUAL previousList)
      if(list IN_LIST lists)
        table_error(props.tsv ${line} "the records of list ${list} must be together")
      endif()
      if(NOT previousList STREQUAL "")
        string(APPEND code "    {-1, -1, nullptr, 0, 0, 0},\n};\n")
      endif()
      list(APPEND lists ${list})
      set(record 0)
      string(APPEND code "constexpr StagePropRecord kProps_${list}[] = {\n")
      set(previousList ${list})
    endif()
    check_number(props.tsv ${line} file "${prop_${row}_file}" 0 2147483647)
    math(EXPR earlier "${record} - 1")
    check_number(props.tsv ${line} clone "${prop_${row}_clone}" -1 ${earlier})
    check_text(props.tsv ${line} parent "${prop_${row}_parent}")
    check_number(props.tsv ${line} billboard "${prop_${row}_billboard}" 0 1)
    check_number(props.tsv ${line} mode "${prop_${row}_mode}")
    check_number(props.tsv ${line} random "${prop_${row}_random}" 0 1)
    string(APPEND code "    {${prop_${row}_file}, ${prop_${row}_clone}, \"${prop_${row}_parent}\", ${prop_${row}_billboard}, "
                       "${prop_${row}_mode}, ${prop_${row}_random}},\n")
    math(EXPR record "${record} + 1")
  endforeach()
  string(APPEND code "    {-1, -1, nullptr, 0, 0, 0},\n};\n")
endif()
string(APPEND code "\n}  // namespace\n\n")

# Appends the table `tsv` to `code` as the array `declaration`: `expected`
# rows, each written by `template` with @column@ standing for the row's
# checked value. Columns are given as name:kind, where kind is id (the row's
# index), file (a file id), fileOrNone (a file id or -1), int, text (a name),
# or props (a list of props.tsv, or - for none). Its own variables start with
# '_', so that no column name hides one.
function(write_rows tsv declaration expected template)
  set(_names)
  set(_kinds)
  foreach(_spec IN LISTS ARGN)
    string(REPLACE ":" ";" _spec "${_spec}")
    list(GET _spec 0 _name)
    list(GET _spec 1 _kind)
    list(APPEND _names ${_name})
    list(APPEND _kinds ${_kind})
  endforeach()
  read_table(${tsv} row ${_names})
  list(FIND _kinds id _idIndex)
  list(GET _names ${_idIndex} _idColumn)
  check_rows(${tsv} row ${_idColumn} ${expected})
  string(APPEND code "${declaration} = {\n")
  math(EXPR _last "${expected} - 1")
  list(LENGTH _names _width)
  math(EXPR _lastColumn "${_width} - 1")
  foreach(_row RANGE ${_last})
    set(_line ${row_${_row}_line})
    foreach(_column RANGE ${_lastColumn})
      list(GET _names ${_column} _name)
      list(GET _kinds ${_column} _kind)
      set(_value "${row_${_row}_${_name}}")
      if(_kind STREQUAL "file")
        check_number(${tsv} ${_line} ${_name} "${_value}" 0 2147483647)
      elseif(_kind STREQUAL "fileOrNone")
        check_number(${tsv} ${_line} ${_name} "${_value}" -1 2147483647)
      elseif(_kind STREQUAL "int")
        check_number(${tsv} ${_line} ${_name} "${_value}")
      elseif(_kind STREQUAL "text")
        check_text(${tsv} ${_line} ${_name} "${_value}")
      elseif(_kind STREQUAL "props")
        if(_value STREQUAL "-")
          set(_value nullptr)
        elseif(_value IN_LIST lists)
          set(_value kProps_${_value})
        else()
          table_error(${tsv} ${_line} "${_name} '${_value}' is neither - nor a list of props.tsv")
        endif()
      endif()
      set(${_name} "${_value}")
    endforeach()
    string(CONFIGURE "    ${template},\n" _text @ONLY)
    string(APPEND code "${_text}")
  endforeach()
  string(APPEND code "};\n\n")
  set(code "${code}" PARENT_SCOPE)
endfunction()

write_rows(stages.tsv "const StageCatalogueRow kBuiltInStageRows[kBuiltInStageCount]" 274
           "{@file@, \"@name@\", {}, @props@, @cost@}" id:id file:file cost:int props:props name:text)
write_rows(motions.tsv "const MotionCatalogueRow kBuiltInMotionRows[kBuiltInMotionCount]" 132
           "{@file@, \"@name@\", {}, {@hand0@, @hand1@}, @cost@}" id:id file:file hand0:int hand1:int cost:int
           name:text)
write_rows(handitems.tsv "const HandItemCatalogueRow kBuiltInHandItemRows[kBuiltInHandItemCount]" 59
           "{@left@, @right@, \"@name@\", {}, @cost@, @kind@}" id:id left:fileOrNone right:fileOrNone cost:int
           kind:int name:text)
write_rows(effects.tsv "const EffectCatalogueRow kBuiltInEffectRows[kBuiltInEffectCount]" 26
           "{@file@, \"@name@\", {}, @cost@, {@value0@, @value1@, @value2@}}" id:id file:file cost:int value0:int
           value1:int value2:int name:text)
write_rows(poses.tsv "const EditPosePreset kEditPosePresets[kEditPoseCount]" 34
           "{\"@label@\", {@first@, @second@, @third@}}" index:id first:int second:int third:int label:text)
write_rows(songs.tsv "const SongTableRow kBuiltInSongRows[kBuiltInSongCount]" 47
           "{@first@, @second@, @music@, @motion@, {@stage0@, @stage1@}, {@camera0@, @camera1@}, {@eye0@, @eye1@}, {@level0@, @level1@, @level2@, @level3@}, \"@title@\"}"
           id:id first:int second:int music:int motion:fileOrNone stage0:file stage1:fileOrNone camera0:file
           camera1:fileOrNone eye0:fileOrNone eye1:fileOrNone level0:int level1:int level2:int level3:int title:text)
write_rows(modules.tsv "const ModuleRow kBuiltInModuleRows[kBuiltInModuleCount]" 106 "{@character@, @face@}" id:id
           character:int face:int)
write_rows(characters.tsv "const CharacterRow kCharacterRows[kCharacterCount]" 9 "{@body@, @size@}" id:id body:int size:int)
write_rows(notices.tsv "const char* const kNoticeHeadings[kNoticeHeadingCount]" 11 "\"@text@\"" kind:id text:text)
write_rows(bootnotice.tsv "const char* const kBootNoticeTexts[kBootNoticeTextCount]" 3 "\"@text@\"" index:id text:text)
string(APPEND code "}  // namespace stage\n")

file(WRITE "${OUT}.new" "${code}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
