#!/bin/sh
# Prints the model NAME of a disc: its place in the models archive is read
# from the disc's index listing, where the content folder names it.
#   dump-named-model.sh TAVS_DUMP DISC CONTENT NAME
dump=$1 disc=$2 content=$3 name=$4
at=$("$dump" index "$disc/DATA/INDEX.IND" "$content" | sed -n "s/.* at *\([0-9]*\) .*\"$name\"\$/\1/p" | head -1)
if [ -z "$at" ]; then
  echo "dump-named-model: no model \"$name\" in $disc's index" >&2
  exit 1
fi
exec "$dump" model "$disc/DATA/MODELS.ARC" "$at"
