#!/bin/sh
# Re-makes the generated screw levels of content/levels/screw and checks them all.
#   tools/level_generator/make_levels.sh BUILD_DIR
# BUILD_DIR holds tools/level_generator/level_generator and tools/level_checker/level_checker
# (a Release build is much faster). main/level_001 is written by hand and kept.
# Columns: file seed screws colours layers plates hearts bombs bomb-slack box-mix min-need max-need overlap
#          [ice doors chains key-lock-pairs ropes]
set -e
build=${1:?build directory}
here=$(cd "$(dirname "$0")/../.." && pwd)
levels="$here/content/levels/screw"
gen="$build/tools/level_generator/level_generator"

make_level() {
    "$gen" --seed "$2" --screws "$3" --colors "$4" --layers "$5" --plates "$6" --hearts "$7" --bombs "$8" \
        --bomb-slack "$9" --box-mix "${10}" --min-need "${11}" --max-need "${12}" --overlap "${13}" \
        --ice "${14:-0}" --doors "${15:-0}" --chains "${16:-0}" --keys "${17:-0}" --ropes "${18:-0}" \
        --attempts 3000 --out "$levels/$1.json"
}

# The main list, easy to hard. Hard levels (12, 17, 23, 30 and every fifth from 35, as in the
# game configuration) need four spare holes: one is always left for a slip. Each trap comes
# alone in a gentle level (ice 6, door 9, bomb 12, chain 15, key and lock 19, rope 24), is
# practised in the next few, then mixed.
make_level main/level_002 1002 9 2 2 2 0 0 0 0 1 2 0.6 0 0 0 0 0
make_level main/level_003 1003 12 2 2 3 0 0 0 0 2 3 0.6 0 0 0 0 0
make_level main/level_004 1004 12 3 2 4 0 0 0 0 2 3 0.5 0 0 0 0 0
make_level main/level_005 1005 15 3 3 4 0 0 0 0 2 3 0.5 0 0 0 0 0
make_level main/level_006 1006 12 3 3 4 1 0 0 0 1 3 0.5 1 0 0 0 0
make_level main/level_007 1007 18 3 3 5 2 0 0 0 2 4 0.5 2 0 0 0 0
make_level main/level_008 1008 18 4 3 6 3 0 0 0 3 4 0.5 2 0 0 0 0
make_level main/level_009 1009 12 3 3 4 1 0 0 0 1 3 0.5 0 1 0 0 0
make_level main/level_010 1010 21 4 4 7 3 0 0 0 3 4 0.5 0 2 0 0 0
make_level main/level_011 1011 24 4 4 7 4 0 0 0 3 4 0.5 1 1 0 0 0
make_level main/level_012 1012 24 5 4 8 4 1 4 0 4 4 0.7 0 0 0 0 0
make_level main/level_013 1013 24 4 4 8 3 1 4 0 3 4 0.5 1 0 0 0 0
make_level main/level_014 1014 27 5 4 8 4 1 4 0.2 3 4 0.5 0 1 0 0 0
make_level main/level_015 1015 15 3 3 5 2 0 0 0 1 3 0.5 0 0 1 0 0
make_level main/level_016 1016 27 5 5 9 4 2 3 0.2 3 4 0.5 0 0 1 0 0
make_level main/level_017 1017 30 5 5 10 5 2 3 0.2 4 4 0.7 1 0 1 0 0
make_level main/level_018 1018 30 5 4 10 4 1 3 0.3 3 4 0.5 0 1 1 0 0
make_level main/level_019 1019 15 3 3 5 2 0 0 0 1 3 0.5 0 0 0 1 0
make_level main/level_020 1020 33 6 5 11 5 2 3 0.3 3 4 0.5 0 0 0 1 0
make_level main/level_021 1021 33 6 5 11 5 1 3 0.3 4 4 0.5 1 0 0 2 0
make_level main/level_022 1022 33 6 5 11 5 2 3 0.3 4 4 0.5 0 1 1 1 0
make_level main/level_023 1123 36 6 5 12 5 2 2 0.3 4 4 0.7 1 1 0 1 0
make_level main/level_024 1024 15 3 3 5 2 0 0 0 1 3 0.5 0 0 0 0 1
make_level main/level_025 1025 36 6 5 12 6 2 3 0.3 4 4 0.5 0 0 0 0 1
make_level main/level_026 1026 39 6 5 13 6 2 3 0.3 4 4 0.5 1 0 0 0 1
make_level main/level_027 1027 39 7 6 13 6 2 3 0.3 4 4 0.5 0 1 0 1 1
make_level main/level_028 1028 42 6 6 14 6 2 3 0.3 4 4 0.5 0 0 1 0 2
make_level main/level_029 1029 42 7 6 14 6 3 3 0.3 4 4 0.5 1 1 0 1 1
make_level main/level_030 1030 45 7 6 16 6 3 2 0.3 4 4 0.7 1 1 1 1 1
make_level main/level_031 1031 36 6 5 12 5 0 3 0.3 3 4 0.5 1 1 0 0 0
make_level main/level_032 1032 36 6 5 12 5 0 3 0.3 3 4 0.5 0 0 1 1 0
make_level main/level_033 1033 36 6 5 12 5 1 3 0.3 3 4 0.5 0 1 0 0 1
make_level main/level_034 1034 36 6 5 12 5 0 3 0.3 3 4 0.5 1 0 1 0 1
make_level main/level_035 1035 36 6 5 13 5 1 2 0.3 4 4 0.7 1 1 0 1 0
make_level main/level_036 1036 39 6 5 13 5 1 3 0.3 3 4 0.5 0 1 1 0 1
make_level main/level_037 1037 39 6 5 13 5 0 3 0.3 3 4 0.5 1 0 0 1 1
make_level main/level_038 1038 39 6 5 13 5 0 3 0.3 3 4 0.5 2 1 1 0 0
make_level main/level_039 1039 39 6 5 14 5 1 3 0.3 3 4 0.5 0 0 1 1 1
make_level main/level_040 1040 39 6 5 14 5 1 2 0.3 4 4 0.7 1 1 1 1 0
make_level main/level_041 1041 42 6 5 14 6 0 3 0.3 3 4 0.5 1 1 0 0 0
make_level main/level_042 1042 42 6 5 14 6 1 3 0.3 3 4 0.5 0 0 1 1 0
make_level main/level_043 1043 42 7 5 15 6 0 3 0.3 3 4 0.5 0 1 0 0 1
make_level main/level_044 1044 42 7 5 15 6 0 3 0.3 3 4 0.5 1 0 1 0 1
make_level main/level_045 1045 42 7 5 15 6 1 2 0.3 4 4 0.7 1 1 0 1 0
make_level main/level_046 1046 45 7 6 15 6 0 3 0.3 3 4 0.5 0 1 1 0 1
make_level main/level_047 1047 45 7 6 16 6 0 3 0.3 3 4 0.5 1 0 0 1 1
make_level main/level_048 1148 45 7 6 16 6 1 3 0.3 3 4 0.5 2 1 1 0 0
make_level main/level_049 1049 45 7 6 16 6 0 3 0.3 3 4 0.5 0 0 1 1 1
make_level main/level_050 1050 45 7 6 16 6 1 2 0.3 4 4 0.7 1 1 1 1 0
make_level main/level_051 1051 48 7 6 17 7 1 3 0.3 3 4 0.5 1 1 0 0 0
make_level main/level_052 1052 39 6 5 13 6 0 3 0.3 3 4 0.5 0 0 1 1 0
make_level main/level_053 1053 42 6 6 14 6 0 3 0.3 3 4 0.5 0 1 0 0 1
make_level main/level_054 1054 42 7 6 14 6 1 3 0.3 3 4 0.5 1 0 1 0 1
make_level main/level_055 1055 45 7 6 16 6 1 2 0.3 4 4 0.7 1 1 0 1 0
make_level main/level_056 1056 39 6 5 13 6 0 3 0.3 3 4 0.5 0 1 1 0 1
make_level main/level_057 1057 42 6 6 14 6 1 3 0.3 3 4 0.5 1 0 0 1 1
make_level main/level_058 1058 42 7 6 14 6 0 3 0.3 3 4 0.5 2 1 1 0 0
make_level main/level_059 1059 45 7 6 16 6 0 3 0.3 3 4 0.5 0 0 1 1 1
make_level main/level_060 1060 39 6 5 13 6 1 2 0.3 4 4 0.7 1 1 1 1 0
make_level main/level_061 1061 42 6 6 14 6 0 3 0.3 3 4 0.5 1 1 0 0 0
make_level main/level_062 1062 42 7 6 14 6 0 3 0.3 3 4 0.5 0 0 1 1 0
make_level main/level_063 1063 45 7 6 16 6 1 3 0.3 3 4 0.5 0 1 0 0 1
make_level main/level_064 1064 39 6 5 13 6 0 3 0.3 3 4 0.5 1 0 1 0 1
make_level main/level_065 1065 42 6 6 14 6 1 2 0.3 4 4 0.7 1 1 0 1 0
make_level main/level_066 1066 42 7 6 14 6 1 3 0.3 3 4 0.5 0 1 1 0 1
make_level main/level_067 1067 45 7 6 16 6 0 3 0.3 3 4 0.5 1 0 0 1 1
make_level main/level_068 1068 39 6 5 13 6 0 3 0.3 3 4 0.5 2 1 1 0 0
make_level main/level_069 1069 42 6 6 14 6 1 3 0.3 3 4 0.5 0 0 1 1 1
make_level main/level_070 1070 42 7 6 14 6 1 2 0.3 4 4 0.7 1 1 1 1 0
make_level main/level_071 1071 45 7 6 16 6 0 3 0.3 3 4 0.5 1 1 0 0 0
make_level main/level_072 1072 39 6 5 13 6 1 3 0.3 3 4 0.5 0 0 1 1 0
make_level main/level_073 1073 42 6 6 14 6 0 3 0.3 3 4 0.5 0 1 0 0 1
make_level main/level_074 1074 42 7 6 14 6 0 3 0.3 3 4 0.5 1 0 1 0 1
make_level main/level_075 1075 45 7 6 16 6 1 2 0.3 4 4 0.7 1 1 0 1 0
make_level main/level_076 1076 39 6 5 13 6 0 3 0.3 3 4 0.5 0 1 1 0 1
make_level main/level_077 1077 42 6 6 14 6 0 3 0.3 3 4 0.5 1 0 0 1 1
make_level main/level_078 1078 42 7 6 14 6 1 3 0.3 3 4 0.5 2 1 1 0 0
make_level main/level_079 1079 45 7 6 16 6 0 3 0.3 3 4 0.5 0 0 1 1 1
make_level main/level_080 1080 39 6 5 13 6 1 2 0.3 4 4 0.7 1 1 1 1 0

# Drawn past the end of the main list.
make_level normal/normal_01 2001 33 6 5 11 5 2 3 0.3 3 4 0.5
make_level normal/normal_02 2002 33 5 5 11 4 2 3 0.3 3 4 0.5
make_level normal/normal_03 2003 36 6 5 12 5 2 3 0.3 3 4 0.5
make_level normal/normal_04 2004 36 6 6 12 5 1 3 0.3 4 4 0.5
make_level normal/normal_05 2005 36 7 5 12 6 2 3 0.3 4 4 0.5
make_level normal/normal_06 2006 39 6 6 13 6 2 3 0.3 4 4 0.5
make_level normal/normal_07 2007 39 7 5 13 6 2 3 0.3 4 4 0.5
make_level normal/normal_08 2008 42 6 6 14 6 2 3 0.3 4 4 0.5
make_level normal/normal_09 2009 42 7 6 14 6 3 3 0.3 4 4 0.5
make_level normal/normal_10 2010 45 7 6 16 6 3 3 0.3 4 4 0.5

make_level hard/hard_01 3001 36 6 5 12 5 2 2 0.3 4 4 0.8
make_level hard/hard_02 3102 36 6 6 12 5 2 2 0.3 4 4 0.8
make_level hard/hard_03 3003 39 6 6 13 6 2 2 0.3 4 4 0.8
make_level hard/hard_04 3104 39 7 6 13 6 2 2 0.3 4 4 0.8
make_level hard/hard_05 3005 42 6 6 14 6 3 2 0.3 4 4 0.8
make_level hard/hard_06 3006 42 7 6 14 6 2 2 0.3 4 4 0.8
make_level hard/hard_07 3007 42 7 6 14 6 3 2 0.3 4 4 0.8
make_level hard/hard_08 3108 45 7 6 17 6 3 2 0.3 4 4 0.7
make_level hard/hard_09 3009 45 7 6 16 6 3 2 0.3 4 4 0.7
make_level hard/hard_10 3110 45 7 6 16 6 3 2 0.3 4 4 0.7

"$build/tools/level_checker/level_checker" --content "$here/content"
