// The word lists behind the payment-voucher autocorrect table. generate.mjs turns them into
// ui/src/vouchers/autocorrectTable.ts; edit here and run it again.

// Office payment words, as they should be written.
export const vocabulary = `
Accommodation Account Accounts Accountant Accrued Acknowledgement Acquisition Addition Additional Address
Adjustment Administration Administrative Advance Advances Advertisement Advertising Advisory Agency Agent
Agreement Air Allowance Allowances Amount Annual Anniversary Appliance Application Appraisal Approval
Approved Arrears Assessment Asset Assets Assistance Assistant Attendance Audit Auditor Authority Authorised
Automobile Balance Bank Banking Banner Battery Beverage Beverages Bill Billing Bills Biscuits Board Boarding
Bonus Books Branch Broadband Brochure Budget Building Bulb Bus Business Cabinet Cable Calculator Calendar
Canteen Capital Car Care Cargo Carpentry Carpet Cartridge Cartridges Cash Catering Ceiling Cement Ceremony
Certificate Certification Chair Chairs Charge Charges Charity Cheque Cheques Chemicals Children Cleaning
Clearance Clearing Client Clinic Closing Clothing Coffee Collection Commission Committee Communication
Company Compensation Computer Computers Conference Construction Consultancy Consultant Consumables
Contingency Contract Contractor Contribution Conveyance Copier Correction Courier Credit Creditor Customs
Damage Database Debit Debtor Decoration Deduction Delivery Dental Deposit Depreciation Design Development
Diesel Dinner Director Discount Dispatch Distribution Dividend Document Documentation Donation Drainage
Drawings Driver Education Electrical Electricity Electronics Email Employee Employees Engine Engineering
Entertainment Envelope Envelopes Equipment Establishment Estimate Event Examination Excess Exchange Excise
Expense Expenses Export Extension Fabrication Facility Fee Fees Festival Files Final Finance Financial Fine
Fire Fittings Fixtures Flight Flowers Food Freight Fuel Function Fund Furniture Gas Generator Gift Gifts
Glass Goods Government Gratuity Grocery Groceries Guarantee Guard Guest Hardware Health Hire Hiring Holiday
Hospital Hospitality Hotel House Housekeeping Import Incentive Income Installation Installment Instalment
Insurance Interest Internet Interview Inventory Investment Invoice Invoices Keys Kitchen Labour Laptop Late
Laundry Lease Leasing Legal Letter Levy License Licence Lighting Loan Lodging Lunch Machine Machinery
Magazine Maintenance Management Manager Marketing Material Materials Meals Medical Medicine Meeting Member
Membership Miscellaneous Mobile Monitor Monthly Motor Municipal Network Newspaper Newspapers Notary Office
Officer Oil Opening Operation Operations Order Overtime Packaging Packing Paint Painting Paper Parking Part
Partial Parts Party Passport Payable Payment Payments Payroll Penalty Pension Permit Personal Petrol Petty
Pharmacy Phone Photocopy Photocopies Photography Plumbing Policy Postage Postal Poster Premium Prepaid
Printer Printing Professional Project Promotion Property Provision Purchase Purchases Quarterly Quotation
Rates Receipt Receivable Reception Recovery Recruitment Refreshments Refund Registration Reimbursement
Renewal Rent Rental Repair Repairs Replacement Report Research Reserve Retention Retirement Return Revenue
Road Roof Salary Salaries Sales Sample Sanitary Security Seminar Service Services Settlement Sewing Shipping
Shoes Signboard Software Spare Sponsorship Staff Stamp Stamps Stationery Statutory Stock Storage Store Stores
Subscription Subsidy Sundry Supplier Supplies Supply Support Survey System Tax Taxes Taxi Tea Technical
Technician Telephone Television Tender Tickets Tiles Timber Toner Tools Tour Training Transfer Translation
Transport Transportation Travel Travelling Treasury Trip Tuition Tyres Uniform Uniforms Union Upgrade Utility
Utilities Vacancy Valuation Van Vehicle Vehicles Vendor Verification Visa Wages Water Website Welfare
Welding Wiring Withdrawal Work Workshop Yearly Yesterday Today Tomorrow January February March April May
June July August September October November December Weekly Daily Quarter Received Paid Issued Returned
Cancelled Pending Balance Due Overdue Deposited Settled Advanced Refunded Reimbursed Supplied Delivered
Purchased Rented Hired Repaired Serviced Installed Printed Cleaned Painted Transported Collected Approved
Certified Verified Authorized Prepared Ordered Invoiced Charged Discounted Booked Reserved Confirmed
Labourers Carpenter Mason Plumber Electrician Mechanic Cleaner Watcher Gardener Cook Peon Messenger Clerk
Secretary Supervisor Coordinator Trainee Intern Apprentice Volunteer Visitor Auditors Lawyer Doctor Nurse
Teacher Lecturer Student Students Parents Pupils Sports Cricket Football Volleyball Netball Athletics
Excursion Annual Sinhala Tamil English Vesak Poson Christmas Ramadan Deepavali Thaipongal Avurudu Pirith
Dana Alms Temple Church Mosque Kovil Pooja Offering Religious Village Society Association Foundation
Trust Cooperative Sanasa Samurdhi Division Province Provincial District Divisional Secretariat Pradeshiya
Sabha Council Urban Gramasevaka Ministry Department Corporation Authority Board Institute College School
University Academy Hostel Library Laboratory Auditorium Hall Stage Sound Lights Chairs Tents Decorations
Banners Cutouts Posters Leaflets Handbills Invitations Cards Frames Trophies Medals Prizes Certificates
Plaques Souvenirs Mementos Garlands Milk Rice Sugar Bread Vegetables Fruits Fish Meat Chicken Eggs Spices
Curd Honey Ice Cream Cake Snacks Drinks Juice Soft Water Bottles Plates Cups Glasses Spoons Napkins Tissues
Soap Detergent Disinfectant Brooms Buckets Mops Polish Sanitizer Masks Gloves Bandage Plaster Syringes Tablets
Capsules Ointment Thermometer Stretcher Wheelchair Oxygen Cylinder Kerosene Firewood Charcoal Coconut Husk
Sand Gravel Metal Bricks Blocks Steel Iron Rods Pipes Fittings Valves Taps Sinks Basins Commodes Wash
Ledger Journal Voucher Vouchers Receipts Stubs Register Registers Forms Folders Pens Pencils Markers Erasers
Staplers Staples Clips Pins Glue Tape Scissors Rulers Sharpeners Highlighters Notebooks Diaries Calendars
`.trim().split(/\s+/);

// Office abbreviations -> what they stand for.
export const abbreviations = [
  ['chq', 'Cheque'], ['chqs', 'Cheques'], ['pymt', 'Payment'], ['pmt', 'Payment'], ['pmnt', 'Payment'],
  ['paymt', 'Payment'], ['rcpt', 'Receipt'], ['rcpts', 'Receipts'], ['recpt', 'Receipt'], ['sal', 'Salary'],
  ['sals', 'Salaries'], ['stat', 'Stationery'], ['dept', 'Deposit'], ['dep', 'Deposit'], ['acc', 'Account'],
  ['acct', 'Account'], ['accts', 'Accounts'], ['adv', 'Advance'], ['advs', 'Advances'], ['allw', 'Allowance'],
  ['allow', 'Allowance'], ['amt', 'Amount'], ['amnt', 'Amount'], ['bal', 'Balance'], ['bldg', 'Building'],
  ['bls', 'Bills'], ['comm', 'Commission'], ['commn', 'Commission'], ['cont', 'Contract'], ['contr', 'Contractor'],
  ['contrib', 'Contribution'], ['corp', 'Corporation'], ['cr', 'Credit'], ['dr', 'Debit'], ['del', 'Delivery'],
  ['dely', 'Delivery'], ['dlvry', 'Delivery'], ['depr', 'Depreciation'], ['disc', 'Discount'], ['dist', 'District'],
  ['div', 'Division'], ['doc', 'Document'], ['docs', 'Documents'], ['elec', 'Electricity'], ['elect', 'Electricity'],
  ['emp', 'Employee'], ['empl', 'Employee'], ['emps', 'Employees'], ['ent', 'Entertainment'], ['equip', 'Equipment'],
  ['eqpt', 'Equipment'], ['est', 'Estimate'], ['exp', 'Expense'], ['exps', 'Expenses'], ['expn', 'Expense'],
  ['fin', 'Finance'], ['frt', 'Freight'], ['furn', 'Furniture'], ['gen', 'Generator'], ['govt', 'Government'],
  ['gov', 'Government'], ['grat', 'Gratuity'], ['hosp', 'Hospital'], ['ins', 'Insurance'], ['insur', 'Insurance'],
  ['inst', 'Installment'], ['instl', 'Installment'], ['int', 'Interest'], ['inv', 'Invoice'], ['invs', 'Invoices'],
  ['invt', 'Inventory'], ['lab', 'Labour'], ['maint', 'Maintenance'], ['mnt', 'Maintenance'], ['mgmt', 'Management'],
  ['mgt', 'Management'], ['mgr', 'Manager'], ['mkt', 'Marketing'], ['mktg', 'Marketing'], ['matl', 'Material'],
  ['matls', 'Materials'], ['med', 'Medical'], ['misc', 'Miscellaneous'], ['mob', 'Mobile'], ['mth', 'Monthly'],
  ['mthly', 'Monthly'], ['ot', 'Overtime'], ['pkg', 'Packaging'], ['pkng', 'Packing'], ['pd', 'Paid'],
  ['pet', 'Petrol'], ['ptrl', 'Petrol'], ['ph', 'Phone'], ['photo', 'Photocopy'], ['prem', 'Premium'],
  ['prof', 'Professional'], ['proj', 'Project'], ['prov', 'Provision'], ['purch', 'Purchase'], ['pur', 'Purchase'],
  ['qtr', 'Quarter'], ['qtrly', 'Quarterly'], ['qtn', 'Quotation'], ['quot', 'Quotation'], ['rcvd', 'Received'],
  ['recd', 'Received'], ['reimb', 'Reimbursement'], ['ren', 'Renewal'], ['rep', 'Repair'], ['reps', 'Repairs'],
  ['reg', 'Registration'], ['regn', 'Registration'], ['ret', 'Return'], ['sec', 'Security'], ['secy', 'Secretary'],
  ['serv', 'Service'], ['svc', 'Service'], ['svcs', 'Services'], ['sett', 'Settlement'], ['stn', 'Stationery'],
  ['sty', 'Stationery'], ['stnry', 'Stationery'], ['subs', 'Subscription'], ['supp', 'Supplies'], ['suppl', 'Supplier'],
  ['sup', 'Supervisor'], ['tel', 'Telephone'], ['tele', 'Telephone'], ['tech', 'Technical'], ['trans', 'Transport'],
  ['transp', 'Transport'], ['trf', 'Transfer'], ['trfr', 'Transfer'], ['trg', 'Training'], ['trng', 'Training'],
  ['trvl', 'Travel'], ['util', 'Utility'], ['utils', 'Utilities'], ['veh', 'Vehicle'], ['vehs', 'Vehicles'],
  ['vch', 'Voucher'], ['vchr', 'Voucher'], ['wk', 'Work'], ['wkly', 'Weekly'], ['yr', 'Yearly'], ['yrly', 'Yearly'],
  ['jan', 'January'], ['feb', 'February'], ['mar', 'March'], ['apr', 'April'], ['jun', 'June'], ['jul', 'July'],
  ['aug', 'August'], ['sep', 'September'], ['sept', 'September'], ['oct', 'October'], ['nov', 'November'],
  ['dec', 'December'], ['xmas', 'Christmas'], ['refr', 'Refreshments'], ['refresh', 'Refreshments'],
  ['bnk', 'Bank'], ['cmpny', 'Company'], ['mtg', 'Meeting'], ['conf', 'Conference'], ['hse', 'House'],
  ['elctr', 'Electrician'], ['cler', 'Clearing'], ['tkt', 'Tickets'], ['tkts', 'Tickets'],
];

// Two- and three-word keys.
export const phrases = [
  ['pety cash', 'Petty Cash'], ['petty csh', 'Petty Cash'], ['witholding tax', 'Withholding Tax'],
  ['withholding tx', 'Withholding Tax'], ['fist aid', 'First Aid'], ['frist aid', 'First Aid'], ['po no', 'PO No'],
  ['p o', 'PO'], ['grn no', 'GRN No'], ['inv no', 'Invoice No'], ['invoice no', 'Invoice No'],
  ['bill no', 'Bill No'], ['chq no', 'Cheque No'], ['cheque no', 'Cheque No'], ['ref no', 'Reference No'],
  ['acc no', 'Account No'], ['a c', 'Account'], ['vat amt', 'VAT Amount'], ['nbt amt', 'NBT Amount'],
  ['stamp duty', 'Stamp Duty'], ['stmp duty', 'Stamp Duty'], ['bank charges', 'Bank Charges'],
  ['bnk charges', 'Bank Charges'], ['bank chgs', 'Bank Charges'], ['service charge', 'Service Charge'],
  ['srvc charge', 'Service Charge'], ['over time', 'Overtime'], ['sub total', 'Subtotal'],
  ['per diem', 'Per Diem'], ['perdiem allowance', 'Per Diem Allowance'], ['epf etf', 'EPF ETF'],
  ['epf contribution', 'EPF Contribution'], ['etf contribution', 'ETF Contribution'],
  ['electricity bil', 'Electricity Bill'], ['water bil', 'Water Bill'], ['phone bil', 'Phone Bill'],
  ['office rent', 'Office Rent'], ['ofice rent', 'Office Rent'], ['fuel alw', 'Fuel Allowance'],
  ['travel alw', 'Travel Allowance'], ['meal alw', 'Meal Allowance'], ['salary adv', 'Salary Advance'],
  ['sal adv', 'Salary Advance'], ['loan instalment', 'Loan Installment'], ['as per invoice', 'As Per Invoice'],
];

// Hyphenated forms -> how they are written.
export const hyphenated = [
  ['first-aid', 'First Aid'], ['over-time', 'Overtime'], ['e-mail', 'Email'], ['sub-total', 'Subtotal'],
  ['tele-phone', 'Telephone'], ['re-imbursement', 'Reimbursement'],
];

// Misspellings seen in office writing.
export const misspellings = [
  ['accomodation', 'Accommodation'], ['acommodation', 'Accommodation'], ['yestarday', 'Yesterday'],
  ['yesterdy', 'Yesterday'], ['recieve', 'Received'], ['recieved', 'Received'], ['reciept', 'Receipt'],
  ['receit', 'Receipt'], ['seperate', 'Separate'], ['stationary', 'Stationery'], ['maintainance', 'Maintenance'],
  ['maintanance', 'Maintenance'], ['maintenence', 'Maintenance'], ['payement', 'Payment'], ['paymnet', 'Payment'],
  ['salery', 'Salary'], ['sallary', 'Salary'], ['allowence', 'Allowance'], ['alowance', 'Allowance'],
  ['advanse', 'Advance'], ['electricty', 'Electricity'], ['electrisity', 'Electricity'], ['telephon', 'Telephone'],
  ['transpot', 'Transport'], ['transprt', 'Transport'], ['insurence', 'Insurance'], ['insurance', 'Insurance'],
  ['comission', 'Commission'], ['commision', 'Commission'], ['reimbursment', 'Reimbursement'],
  ['refreshmnts', 'Refreshments'], ['refreshment', 'Refreshments'], ['miscellaneus', 'Miscellaneous'],
  ['miscelaneous', 'Miscellaneous'], ['equipement', 'Equipment'], ['furnitur', 'Furniture'],
  ['vehical', 'Vehicle'], ['vechicle', 'Vehicle'], ['vehicel', 'Vehicle'], ['petrole', 'Petrol'],
  ['diesal', 'Diesel'], ['deisel', 'Diesel'], ['cheq', 'Cheque'], ['chque', 'Cheque'], ['chek', 'Cheque'],
  ['check', 'Cheque'], ['deposite', 'Deposit'], ['depost', 'Deposit'], ['suplier', 'Supplier'],
  ['supplyer', 'Supplier'], ['invoise', 'Invoice'], ['invoce', 'Invoice'], ['quatation', 'Quotation'],
  ['qoutation', 'Quotation'], ['buget', 'Budget'], ['guarentee', 'Guarantee'], ['garantee', 'Guarantee'],
  ['licence', 'Licence'], ['lisence', 'License'], ['colection', 'Collection'], ['recruitmnt', 'Recruitment'],
  ['advertisment', 'Advertisement'], ['adverticement', 'Advertisement'], ['conveyence', 'Conveyance'],
  ['labor', 'Labour'], ['labour', 'Labour'], ['calender', 'Calendar'], ['febuary', 'February'],
  ['wensday', 'Wednesday'], ['wednesday', 'Wednesday'], ['tomorow', 'Tomorrow'], ['tommorow', 'Tomorrow'],
  ['tommorrow', 'Tomorrow'], ['untill', 'Until'], ['recived', 'Received'], ['recevied', 'Received'],
  ['petty', 'Petty'],
];
