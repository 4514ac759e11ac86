#pragma once
// The free helpers of the forest code, each kind in a header of its own: texts, texts for SQL
// statements, letters between code pages, codes and designations, numbers, and the files, ini
// files and user interface. This header brings them all, for the code that uses several kinds.

#include "codelists/code_page_letters.h"
#include "codelists/designations.h"
#include "codelists/environment_helpers.h"
#include "codelists/number_helpers.h"
#include "codelists/sql_texts.h"
#include "codelists/text_helpers.h"
