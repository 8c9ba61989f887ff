#!/bin/sh
# Makes two damaged copies of a disc: one byte of the global index changed,
# and one byte inside every table of the table archive, so that whichever
# table the game reads first is damaged however the archive is laid out.
#   damage-disc.sh TAVS_DUMP DISC
set -eu
dump=$1
disc=$2
rm -rf damaged-index damaged-archive
cp -r "$disc" damaged-index
cp -r "$disc" damaged-archive
printf '\177' | dd of=damaged-index/DATA/INDEX.IND bs=1 seek=40 conv=notrunc 2>/dev/null
"$dump" archive damaged-archive quickdatas | awk '$2 == "at" { print $3 }' | while read -r at; do
  printf '\245' | dd of=damaged-archive/DATA/QUICKDAT.ARC bs=1 seek=$((at + 8)) conv=notrunc 2>/dev/null
done
