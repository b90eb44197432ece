# Writes the library's default scroll-bar images as PNG files with alpha:
#   tclsh scroll_images.tcl <vertical.png> <horizontal.png>
# Vertical: 12 x 72, three 4 x 72 frames side by side (an outlined track, the
# thumb under the pointer, the thumb). Horizontal: 22 x 20, four 22 x 5 bars
# stacked, one alpha per frame.

proc chunk {type data} {
    set body $type$data
    return [binary format I [string length $data]]$body[binary format I [zlib crc32 $body]]
}

# pixel: a command taking x y and answering {r g b a}.
proc write_png {path width height pixel} {
    set raw ""
    for {set y 0} {$y < $height} {incr y} {
        append raw [binary format c 0]
        for {set x 0} {$x < $width} {incr x} {
            append raw [binary format cccc {*}[{*}$pixel $x $y]]
        }
    }
    set png [binary format c8 {0x89 0x50 0x4E 0x47 0x0D 0x0A 0x1A 0x0A}]
    append png [chunk IHDR [binary format IIccccc $width $height 8 6 0 0 0]]
    append png [chunk IDAT [zlib compress $raw 9]]
    append png [chunk IEND ""]
    set f [open $path wb]
    puts -nonewline $f $png
    close $f
}

# Opacity that softens the last rows at both ends of a bar of `length` rows.
proc end_fade {pos length} {
    set d [expr {min($pos, $length - 1 - $pos)}]
    if {$d == 0} { return 0.35 }
    if {$d == 1} { return 0.7 }
    return 1.0
}

proc vertical {x y} {
    set frame [expr {$x / 4}]
    set column [expr {$x % 4}]
    set outer [expr {$column == 0 || $column == 3}]
    set fade [end_fade $y 72]
    switch $frame {
        0 {
            # The track: the two outer columns drawn, the inner two clear.
            if {!$outer} { return {0 0 0 0} }
            return [list 137 136 136 [expr {int(255 * $fade)}]]
        }
        1 { set grey 111 }
        default { set grey 89 }
    }
    # A solid thumb whose corners are softer still than its ends.
    if {$outer && $fade < 1.0} { set fade [expr {$fade * 0.5}] }
    return [list $grey $grey $grey [expr {int(255 * $fade)}]]
}

proc horizontal {x y} {
    set frame [expr {$y / 5}]
    set row [expr {$y % 5}]
    set alpha [lindex {255 204 153 102} $frame]
    # Soft corners.
    if {($x == 0 || $x == 21) && ($row == 0 || $row == 4)} { set alpha [expr {int($alpha * 0.4)}] }
    return [list 253 224 0 $alpha]
}

lassign $argv vpath hpath
write_png $vpath 12 72 vertical
write_png $hpath 22 20 horizontal
