# A KLayout macro that gives a layout written by main (GDSII or OASIS) the
# pin pitch of a real package: every shape is scaled so that neighbouring
# pins lie PITCH micrometres apart.
#
#   klayout -b -r docs/set_pitch.py -rd source=routes.oas -rd target=routes-50um.oas -rd pitch=50 -rd interval=3
#
# main writes one grid unit as 1 um (1000 database units of 0.001 um), and
# neighbouring pins lie `interval` grid units apart. So a pitch of PITCH um
# is a grid unit of PITCH / interval um, and a database unit of a thousandth
# of that. Setting the database unit keeps every integer coordinate and so
# scales every shape exactly; the target's format follows its extension.
import pya

layout = pya.Layout()
layout.read(source)
layout.dbu = float(pitch) / float(interval) / 1000
layout.write(target)
